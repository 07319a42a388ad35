#include "toolkit/screen.h"

#include "platform/console.h"
#include "util/text.h"

void WriteAt(const Text& text, uint8_t attr, uint8_t column, uint8_t row) {
    platform::ConsoleSetAttribute(attr);
    platform::ConsoleGotoXY(column, row);
    platform::ConsoleWrite(text.chars, static_cast<uint16_t>(text.Length()));
    platform::ConsoleGotoXY(column, row);
}

Text RepeatChar(int n, uint8_t ch) {
    Text result;
    for (int i = 0; i < n; ++i) {
        result.Append(ch);
    }
    return result;
}

Text PadText(const Text& text, int width, bool padRight) {
    if (text.Length() >= width) {
        return text;
    }
    const Text padding = RepeatChar(width - text.Length(), Blank);
    Text result = padRight ? text : padding;
    if (padRight) {
        result.Append(padding);
    } else {
        result.Append(text);
    }
    return result;
}

void ClearScreen(uint8_t attr) {
    platform::ConsoleSetAttribute(attr);
    platform::ConsoleClearScreen();
}

void ShowMessageLine(const Text& text, uint8_t attr) {
    WriteAt(CenterText(TrimRight(TrimLeft(text)), 78), attr, 2, 25);
}

uint8_t SmallerByte(uint8_t a, uint8_t b) {
    return a < b ? a : b;
}
