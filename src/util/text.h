// Case folding, blank handling and centring of texts.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t Blank = ' ';

// Case folding of a key just read: an extended key's code is left alone.
uint8_t UpperKey(uint8_t code);
uint8_t LowerKey(uint8_t code);
// Upper-cases every character; clears ExtendedKey first so that the table applies.
Text UpperText(const Text& text);

Text TrimLeft(const Text& text);
Text TrimRight(const Text& text);
// Removes every blank, inner ones too.
Text StripBlanks(const Text& text);
bool IsBlank(const Text& text);
// Centres in width with the odd blank on the right; a text of width or more stays as it is.
Text CenterText(const Text& text, int16_t width);
