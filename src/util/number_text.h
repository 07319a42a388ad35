// Numbers read from and written as decimal text.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// A real number held as the decimal digits it was written with: digits times 10 to the power
// exponent. Reading, rounding and writing it need no floating point, which a 386 without a
// maths coprocessor does not have, and it shows exactly the number typed.
struct Real {
    bool negative = false;
    uint8_t count = 0;  // digits used, the most significant (never a 0) first; none for zero
    uint8_t digits[255] = {};
    int32_t exponent = 0;
    constexpr bool IsZero() const { return count == 0; }
};

// The text without blanks read whole as a signed 32-bit integer (a $ introduces hexadecimal
// digits); 0 when it is empty, does not read whole or does not fit.
int32_t TextToInt(const uint8_t* chars, int length);
template <int N>
int32_t TextToInt(const CountedString<N>& text) {
    return TextToInt(text.chars, text.Length());
}
// The same for a decimal real number with an optional fraction; zero when it does not read.
Real TextToReal(const Text& text);
// Reads text whole as a real number, an exponent allowed when allowExponent; false when it does
// not read (an empty text does not).
bool ReadReal(const Text& text, bool allowExponent, Real* value);
// Right-aligned in width with leading blanks; never cut.
Text IntToText(int32_t value, int16_t width);
// Fixed-point with decimals digits after the point, rounded half away from zero, right-aligned
// in width; never cut short of the 255 characters a text holds (a value with more digits than
// that comes out as 255 nines, too long for any field).
Text RealToText(const Real& value, int16_t width, int16_t decimals);
