// Case folding of keys and texts through the code page 437 tables. It is steered by the key
// reader's ExtendedKey, so that an extended key's code is never taken for an accented letter.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Case folding of a key just read: an extended key's code is left alone.
uint8_t UpperKey(uint8_t code);
uint8_t LowerKey(uint8_t code);
// Upper-cases every character; clears ExtendedKey first so that the table applies.
void UpperText(Text& text);
