#include "runner/console_capture.h"

#include "platform/console.h"
#include "platform/dos_process.h"
#include "platform/machine.h"

uint16_t CaptureColumn = 0;
uint16_t CaptureRow = 0;
uint16_t ColumnOffset = 0;
uint8_t AnswerKey = 'Y';

namespace {

constexpr uint8_t CarriageReturn = 0x0D;

void PlaceCursor(uint16_t column) {
    platform::ConsoleGotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(CaptureRow));
}

void WriteAtCursor(const Text& text) {
    platform::ConsoleWrite(text.chars, static_cast<uint16_t>(text.Length()));
}

void CountWritten(const Text& text) {
    ColumnOffset = static_cast<uint16_t>(ColumnOffset + text.Length());
    if (text.Find(CarriageReturn) >= 0) {
        ColumnOffset = 0;
    }
}

}  // namespace

void RunnerStartup() {
    ColumnOffset = 0;
    platform::NoteConsoleVector();
    platform::AddExitHandler(RunnerExit);
}

void RunnerExit() {
    platform::RemoveConsoleHook();
}

int16_t RunCaptured(uint16_t column, uint16_t row, const Text& path) {
    char program[80];
    path.CopyTo(program, sizeof program);
    AnswerKey = 'Y';
    CaptureColumn = column;
    CaptureRow = row;
    ColumnOffset = 0;
    platform::InstallConsoleHook(CaptureCall);
    uint16_t result = platform::DosExecute(program, "");
    if (result == 0) {
        result = platform::DosChildReturnCode();
    }
    platform::RemoveConsoleHook();
    if (result == 0) {
        PlaceCursor(column);
        platform::ConsoleClearToEndOfLine();
    }
    return static_cast<int16_t>(result);
}

uint8_t CaptureCall(uint8_t function, const Text& text) {
    if (ColumnOffset == 0) {
        PlaceCursor(CaptureColumn);
        platform::ConsoleClearToEndOfLine();
    }
    switch (function) {
        case platform::ConsoleCharacter: {
            const uint8_t ch = text.At(0);
            if (ch < 0x20 && ch != CarriageReturn) {
                break;
            }
            if (ch >= 0x20) {
                const uint16_t column = static_cast<uint16_t>(CaptureColumn + ColumnOffset);
                if (column > 80) {
                    // Past the screen's edge the last column flickers as a sign of progress.
                    PlaceCursor(80);
                    WriteAtCursor(column % 2 == 1 ? "o" : "O");
                } else {
                    PlaceCursor(column);
                    WriteAtCursor(text);
                }
            }
            ++ColumnOffset;
            if (ch == CarriageReturn) {
                ColumnOffset = 0;
            }
            break;
        }
        case platform::ConsoleReadKey:
            return AnswerKey;
        case platform::ConsoleText:
            PlaceCursor(static_cast<uint16_t>(CaptureColumn + ColumnOffset));
            WriteAtCursor(text);
            CountWritten(text);
            break;
        case platform::ConsoleWriteHandle:
            WriteAtCursor(text);
            CountWritten(text);
            break;
        default:
            break;
    }
    return 0;
}
