// Coloured text on the 80 by 25 screen. What is on the screen is the only record of what was
// drawn.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// The text of an edit field while it is edited, and the choice bar.
constexpr uint8_t FieldColour = 0x70;
// What an error box clears its area with outside the target-directory screen.
constexpr uint8_t BackdropColour = 0x30;

// Writes text at (column, row) in attr, which stays the current attribute; the cursor is left
// on the first character written.
void WriteAt(const Text& text, uint8_t attr, uint8_t column, uint8_t row);
// A literal is written as it is, without a copy as a text.
void WriteAt(const char* text, uint8_t attr, uint8_t column, uint8_t row);
// Appends n copies of ch (as many as fit).
void AppendRepeated(Text& text, int n, uint8_t ch);
// Pads with blanks to width, on the right or the left; a longer text stays uncut.
void PadText(Text& text, int width, bool padRight);
void ClearScreen(uint8_t attr);
// The text without its outer blanks, centred in 78 columns at column 2 of row 25.
void ShowMessageLine(const Text& text, uint8_t attr);
uint8_t SmallerByte(uint8_t a, uint8_t b);
