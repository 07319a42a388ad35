#include "toolkit/boxes.h"

#include "toolkit/screen.h"
#include "util/text.h"

namespace {

constexpr uint8_t ShadowSideColour = 0x08;
constexpr uint8_t ShadowBottomColour = 0x01;
constexpr int LongestRun = 78;

struct FrameChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameChars SingleFrame = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars NoFrame = {' ', ' ', ' ', ' ', ' ', ' '};

// A row of a box: first, a run of fill, and last.
void MakeRow(Text& row, uint8_t first, uint8_t fill, int run, uint8_t last) {
    row.Clear();
    row.Append(first);
    AppendRepeated(row, run, fill);
    row.Append(last);
}

}  // namespace

void DrawBox(uint8_t attr, uint8_t left, uint8_t top, uint8_t width, uint8_t height, bool framed,
             bool shadow) {
    const FrameChars& frame = framed ? SingleFrame : NoFrame;
    // The top and bottom rows take a run of at most 78 characters.
    const int edgeRun = width - 2 > LongestRun ? LongestRun : width - 2;
    Text row;
    MakeRow(row, frame.topLeft, frame.horizontal, edgeRun, frame.topRight);
    WriteAt(row, attr, left, top);
    MakeRow(row, frame.vertical, Blank, width - 2, frame.vertical);
    const uint8_t middleRows = static_cast<uint8_t>(height - 2);
    for (int i = 1; i <= middleRows; ++i) {
        WriteAt(row, attr, left, static_cast<uint8_t>(top + i));
        if (shadow) {
            WriteAt(" ", ShadowSideColour, static_cast<uint8_t>(left + width),
                    static_cast<uint8_t>(top + i));
        }
    }
    const uint8_t bottom = static_cast<uint8_t>(top + height - 1);
    MakeRow(row, frame.bottomLeft, frame.horizontal, edgeRun, frame.bottomRight);
    WriteAt(row, attr, left, bottom);
    if (shadow) {
        WriteAt(" ", ShadowSideColour, static_cast<uint8_t>(left + width), bottom);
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
