/*
 * Runs a child program while its console requests are drawn into one line of the screen.
 * RunCaptured sets the line's place in CaptureState and installs the hook, CaptureCall then serves
 * each request, and the hook is removed when the child has ended. ColumnOffset links the calls: it
 * tells how far the line is filled, and zero means that the next request starts it afresh.
 */
#include "runner/console_capture.h"

#include "platform/console.h"
#include "platform/dos_process.h"
#include "platform/machine.h"
#include "util/dos_call.h"

constinit CaptureStateRecord CaptureState;

namespace {

constexpr uint8_t CarriageReturn = 0x0D;

void PlaceCursor(uint16_t column) {
    platform::ConsoleGotoXY(static_cast<uint8_t>(column),
                            static_cast<uint8_t>(CaptureState.CaptureRow));
}

void WriteAtCursor(const Text& text) {
    platform::ConsoleWrite(text.chars, static_cast<uint16_t>(text.Length()));
}

// A carriage return in the text starts the line again.
void CountWritten(const Text& text) {
    CaptureState.ColumnOffset =
        text.Find(CarriageReturn) >= 0
            ? 0
            : static_cast<uint16_t>(CaptureState.ColumnOffset + text.Length());
}

}  // namespace

void RunnerStartup() {
    CaptureState.ColumnOffset = 0;
    platform::NoteConsoleVector();
    platform::AddExitHandler(RunnerExit);
}

void RunnerExit() {
    platform::RemoveConsoleHook();
}

int16_t RunCaptured(uint16_t column, uint16_t row, const Text& path) {
    CaptureState.AnswerKey = 'Y';
    CaptureState.CaptureColumn = column;
    CaptureState.CaptureRow = row;
    CaptureState.ColumnOffset = 0;
    platform::InstallConsoleHook(CaptureCall);
    uint16_t result = platform::DosExecute(DosPath(path).text, "");
    // Tells a start error from a child's return code, which share the one result value.
    CaptureState.ChildRan = result == 0;
    if (result == 0) {
        result = platform::DosChildReturnCode();
    }
    platform::RemoveConsoleHook();
    // After success the line is emptied; after a failure the child's last output stays on it.
    if (result == 0) {
        PlaceCursor(column);
        platform::ConsoleClearToEndOfLine();
    }
    return static_cast<int16_t>(result);
}

uint8_t CaptureCall(uint8_t function, const Text& text) {
    // Clears the old text only when the next request arrives, so a finished line stays readable
    // until then.
    if (CaptureState.ColumnOffset == 0) {
        PlaceCursor(CaptureState.CaptureColumn);
        platform::ConsoleClearToEndOfLine();
    }
    switch (function) {
        case platform::ConsoleCharacter: {
            const uint8_t ch = text.At(0);
            if (ch < 0x20 && ch != CarriageReturn) {
                break;
            }
            if (ch >= 0x20) {
                // From capture column 78, offset 2 still writes at column 80; offset 3 gives 81
                // and shows "o", offset 4 shows "O".
                const uint16_t column =
                    static_cast<uint16_t>(CaptureState.CaptureColumn + CaptureState.ColumnOffset);
                if (column > 80) {
                    // Past the screen's edge the last column flickers as a sign of progress.
                    PlaceCursor(80);
                    WriteAtCursor(column % 2 == 1 ? "o" : "O");
                } else {
                    PlaceCursor(column);
                    WriteAtCursor(text);
                }
            }
            // Counts on past the edge too, which keeps the two signs alternating.
            ++CaptureState.ColumnOffset;
            if (ch == CarriageReturn) {
                CaptureState.ColumnOffset = 0;
            }
            break;
        }
        case platform::ConsoleReadKey:
            return CaptureState.AnswerKey;
        case platform::ConsoleText:
            PlaceCursor(
                static_cast<uint16_t>(CaptureState.CaptureColumn + CaptureState.ColumnOffset));
            WriteAtCursor(text);
            CountWritten(text);
            break;
        // Written where the cursor stands, without the placing that ConsoleText does.
        case platform::ConsoleWriteHandle:
            WriteAtCursor(text);
            CountWritten(text);
            break;
        default:
            break;
    }
    return 0;
}
