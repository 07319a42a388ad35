// Numbers read from and written as decimal text.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// The text without blanks read whole as a signed 32-bit integer (a $ introduces hexadecimal
// digits); 0 when it is empty, does not read whole or does not fit.
int32_t TextToInt(const Text& text);
// The same for a decimal real number with an optional fraction; 0.0 when it does not read.
double TextToReal(const Text& text);
// Reads text whole as a real number, an exponent allowed when allowExponent; false when it does
// not read (an empty text does not) or is not finite.
bool ReadReal(const Text& text, bool allowExponent, double* value);
// Right-aligned in width with leading blanks; never cut.
Text IntToText(int32_t value, int16_t width);
// Fixed-point with decimals digits after the point, rounded, right-aligned in width; never cut
// short of the 255 characters a text holds.
Text RealToText(double value, int16_t width, int16_t decimals);
