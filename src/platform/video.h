// BIOS video services (INT 10h) for the cursor shape.
#pragma once

#include <cstdint>

namespace platform {

uint8_t VideoGetActivePage();                                  // 0Fh
void VideoSetCursorShape(uint8_t startLine, uint8_t endLine);  // 01h
// Function 03h: shape and position of the page's cursor, row and column counted from 0.
void VideoGetCursor(uint8_t page, uint8_t* startLine, uint8_t* endLine, uint8_t* row,
                    uint8_t* column);

}  // namespace platform
