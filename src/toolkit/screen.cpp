#include "toolkit/screen.h"

#include "platform/console.h"
#include "util/text.h"

namespace {

void WriteBytesAt(const uint8_t* chars, int length, uint8_t attr, uint8_t column, uint8_t row) {
    platform::ConsoleSetAttribute(attr);
    platform::ConsoleGotoXY(column, row);
    platform::ConsoleWrite(chars, static_cast<uint16_t>(length));
    platform::ConsoleGotoXY(column, row);
}

}  // namespace

void WriteAt(const Text& text, uint8_t attr, uint8_t column, uint8_t row) {
    WriteBytesAt(text.chars, text.Length(), attr, column, row);
}

void WriteAt(const char* text, uint8_t attr, uint8_t column, uint8_t row) {
    int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    WriteBytesAt(reinterpret_cast<const uint8_t*>(text), length, attr, column, row);
}

void AppendRepeated(Text& text, int n, uint8_t ch) {
    for (int i = 0; i < n; ++i) {
        text.Append(ch);
    }
}

void PadText(Text& text, int width, bool padRight) {
    while (text.Length() < width && text.Length() < Text::Capacity) {
        if (padRight) {
            text.Append(Blank);
        } else {
            text.InsertAt(0, Blank);
        }
    }
}

void ClearScreen(uint8_t attr) {
    platform::ConsoleSetAttribute(attr);
    platform::ConsoleClearScreen();
}

void ShowMessageLine(const Text& text, uint8_t attr) {
    Text line = text;
    TrimLeft(line);
    TrimRight(line);
    CenterText(line, 78);
    WriteAt(line, attr, 2, 25);
}

uint8_t SmallerByte(uint8_t a, uint8_t b) {
    return a < b ? a : b;
}
