// Blank handling and centring of texts.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t Blank = ' ';

Text TrimLeft(const Text& text);
Text TrimRight(const Text& text);
// Removes every blank, inner ones too.
Text StripBlanks(const Text& text);
bool IsBlank(const Text& text);
// True when part stands in text, exactly so (no case folding); an empty part always does.
bool Contains(const Text& text, const Text& part);
// Centres in width with the odd blank on the right; a text of width or more stays as it is.
Text CenterText(const Text& text, int16_t width);
