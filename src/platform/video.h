// BIOS video services (INT 10h) for the cursor shape.
#pragma once

#include <cstdint>

namespace platform {

void VideoSetCursorShape(uint8_t startLine, uint8_t endLine);  // 01h
// Function 03h for the page the console shows: shape and position of its cursor, row and
// column counted from 0.
void VideoGetCursor(uint8_t* startLine, uint8_t* endLine, uint8_t* row, uint8_t* column);

}  // namespace platform
