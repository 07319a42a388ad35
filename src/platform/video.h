// BIOS video services (INT 10h): the cursor shape, and the rows of the text mode.
#pragma once

#include <cstdint>

namespace platform {

void VideoSetCursorShape(uint8_t startLine, uint8_t endLine);  // 01h
// Function 03h for the page the console shows: shape and position of its cursor, row and
// column counted from 0.
void VideoGetCursor(uint8_t* startLine, uint8_t* endLine, uint8_t* row, uint8_t* column);
// The rows of the text screen less one and the height of its font in scan lines, as EGA and
// later BIOSes keep them (0040:0084 and 0040:0085; 0 before them).
struct VideoRows {
    uint8_t lastRow;
    uint8_t fontHeight;
};
VideoRows VideoGetRows();
// Function 00h with the current mode: its own font and 25 rows, the whole screen blank, page
// 0; the console starts again from there.
void VideoSetModeAgain();
// Function 11h: the ROM font of 8 lines for a height of 8 (subfunction 12h), else the one of 14
// (11h); the rows are counted again from the screen's scan lines, and video memory keeps what
// it holds.
void VideoLoadRomFont(uint8_t height);

}  // namespace platform
