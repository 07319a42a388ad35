// Boxes with a single-line frame or without one, with or without a shadow, and the window
// records that name them.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

struct WindowRecord {
    uint8_t attr;
    uint8_t left;
    uint8_t top;
    uint8_t width;
    uint8_t height;
};
static_assert(sizeof(WindowRecord) == 5);

// The shadow takes column left + width and row top + height.
void DrawBox(uint8_t attr, uint8_t left, uint8_t top, uint8_t width, uint8_t height, bool framed,
             bool shadow);
// Rows top .. top + height, each width + 1 blanks from column left: a box with its shadow.
void ClearBlock(uint8_t attr, uint8_t left, uint8_t top, uint8_t width, uint8_t height);
// A window is a box without a frame, with its shadow.
void DrawWindow(const WindowRecord& window);
void ClearWindow(const WindowRecord& window, uint8_t attr);
// Writes at (left + dx, top + dy); attr 0 takes the record's own.
void WriteInWindow(const WindowRecord& window, const Text& text, uint8_t attr, uint8_t dx,
                   uint8_t dy);
