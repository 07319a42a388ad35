#include "toolkit/boxes.h"

#include "toolkit/screen.h"
#include "util/text.h"

namespace {

constexpr uint8_t ShadowSideColour = 0x08;
constexpr uint8_t ShadowBottomColour = 0x01;
constexpr int LongestRun = 78;

// The first, fill and last characters of the top, the middle and the bottom rows.
using FrameChars = uint8_t[3][3];
constexpr FrameChars SingleFrame = {{0xDA, 0xC4, 0xBF}, {0xB3, ' ', 0xB3}, {0xC0, 0xC4, 0xD9}};
constexpr FrameChars NoFrame = {{' ', ' ', ' '}, {' ', ' ', ' '}, {' ', ' ', ' '}};

}  // namespace

void DrawBox(uint8_t attr, uint8_t left, uint8_t top, uint8_t width, uint8_t height, bool framed,
             bool shadow) {
    const FrameChars& frame = framed ? SingleFrame : NoFrame;
    const uint8_t middleRows = static_cast<uint8_t>(height - 2);
    Text row;
    for (int i = 0; i <= middleRows + 1; ++i) {
        const int part = i == 0 ? 0 : i > middleRows ? 2 : 1;
        const uint8_t* chars = frame[part];
        // The top and bottom rows take a run of at most 78 characters.
        const int run = part != 1 && width - 2 > LongestRun ? LongestRun : width - 2;
        row.Clear();
        row.Append(chars[0]);
        AppendRepeated(row, run, chars[1]);
        row.Append(chars[2]);
        const uint8_t y = static_cast<uint8_t>(top + i);
        WriteAt(row, attr, left, y);
        if (shadow && i > 0) {
            WriteAt(" ", ShadowSideColour, static_cast<uint8_t>(left + width), y);
        }
    }
    if (shadow) {
        row.Clear();
        AppendRepeated(row, width, Blank);
        WriteAt(row, ShadowBottomColour, static_cast<uint8_t>(left + 1),
                static_cast<uint8_t>(top + height));
    }
}

void ClearBlock(uint8_t attr, uint8_t left, uint8_t top, uint8_t width, uint8_t height) {
    const uint8_t rows = static_cast<uint8_t>(height + 1);
    Text blanks;
    AppendRepeated(blanks, width + 1, Blank);
    for (int i = 1; i <= rows; ++i) {
        WriteAt(blanks, attr, left, static_cast<uint8_t>(top + i - 1));
    }
}

void DrawWindow(const WindowRecord& window) {
    DrawBox(window.attr, window.left, window.top, window.width, window.height, false, true);
}

void ClearWindow(const WindowRecord& window, uint8_t attr) {
    ClearBlock(attr, window.left, window.top, window.width, window.height);
}

void WriteInWindow(const WindowRecord& window, const Text& text, uint8_t attr, uint8_t dx,
                   uint8_t dy) {
    WriteAt(text, attr == 0 ? window.attr : attr, static_cast<uint8_t>(window.left + dx),
            static_cast<uint8_t>(window.top + dy));
}
