// Picture masks of edit fields: "40U" stands for forty U placeholders, 3#.2# for ###.##.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Repeat counts expanded, trailing blanks removed; "BAD PIC" for a count that is no number or
// exceeds 255, a count with nothing to repeat, or a picture without any placeholder.
Text ExpandPicture(const Text& picture);
// The number of characters after the first point; 0 without one.
int DecimalPlaces(const Text& expandedPicture);

bool IsPictureLetter(uint8_t ch);
bool IsNumericChar(uint8_t ch);
bool IsLetterChar(uint8_t ch);
bool IsWordChar(uint8_t ch);
bool IsWordSeparator(uint8_t ch);
// Extended keys that end an edit field.
bool IsExitKey(uint8_t code);
