#include "util/number_text.h"

#include "util/text.h"

namespace {

bool IsDigit(uint8_t ch) {
    return ch >= '0' && ch <= '9';
}

int HexValue(uint8_t ch) {
    if (IsDigit(ch)) {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

bool IsFinite(double value) {
    return value == value && value - value == 0.0;
}

// floor() for values >= 0 without the C library; the largest doubles are whole numbers anyway.
double FloorOf(double value) {
    constexpr double TwoTo31 = 2147483648.0;
    constexpr double TwoTo53 = 9007199254740992.0;
    if (value >= TwoTo53) {
        return value;
    }
    if (value < TwoTo31) {
        return static_cast<double>(static_cast<int32_t>(value));
    }
    const double high = FloorOf(value / TwoTo31) * TwoTo31;
    return high + static_cast<double>(static_cast<int32_t>(value - high));
}

}  // namespace

int32_t TextToInt(const Text& text) {
    const Text s = StripBlanks(text);
    int i = 0;
    bool negative = false;
    if (s.At(i) == '+' || s.At(i) == '-') {
        negative = s.At(i) == '-';
        ++i;
    }
    const bool hex = s.At(i) == '$';
    if (hex) {
        ++i;
    }
    const uint32_t base = hex ? 16 : 10;
    // The magnitude may reach 2^31 for the most negative value.
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint32_t magnitude = 0;
    int digits = 0;
    for (; i < s.Length(); ++i, ++digits) {
        const int digit = hex ? HexValue(s.At(i)) : (IsDigit(s.At(i)) ? s.At(i) - '0' : -1);
        if (digit < 0) {
            return 0;
        }
        if (magnitude > (limit - static_cast<uint32_t>(digit)) / base) {
            return 0;
        }
        magnitude = magnitude * base + static_cast<uint32_t>(digit);
    }
    if (digits == 0) {
        return 0;
    }
    return negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
}

bool ReadReal(const Text& text, bool allowExponent, double* value) {
    int i = 0;
    bool negative = false;
    if (text.At(i) == '+' || text.At(i) == '-') {
        negative = text.At(i) == '-';
        ++i;
    }
    double result = 0.0;
    int digits = 0;
    for (; IsDigit(text.At(i)); ++i, ++digits) {
        result = result * 10.0 + (text.At(i) - '0');
    }
    if (digits == 0) {
        return false;
    }
    if (text.At(i) == '.') {
        ++i;
        double scale = 1.0;
        for (; IsDigit(text.At(i)); ++i) {
            scale *= 10.0;
            result += (text.At(i) - '0') / scale;
        }
    }
    if (allowExponent && (text.At(i) == 'E' || text.At(i) == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (text.At(i) == '+' || text.At(i) == '-') {
            negativeExponent = text.At(i) == '-';
            ++i;
        }
        int exponent = 0;
        int exponentDigits = 0;
        for (; IsDigit(text.At(i)); ++i, ++exponentDigits) {
            if (exponent < 10000) {
                exponent = exponent * 10 + (text.At(i) - '0');
            }
        }
        if (exponentDigits == 0) {
            return false;
        }
        for (int e = 0; e < exponent && result != 0.0 && IsFinite(result); ++e) {
            result = negativeExponent ? result / 10.0 : result * 10.0;
        }
    }
    if (i != text.Length() || !IsFinite(result)) {
        return false;
    }
    *value = negative ? -result : result;
    return true;
}

double TextToReal(const Text& text) {
    double value = 0.0;
    return ReadReal(StripBlanks(text), false, &value) ? value : 0.0;
}

Text IntToText(int32_t value, int16_t width) {
    uint8_t digits[10];
    int count = 0;
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    Text result;
    for (int pad = count + (value < 0 ? 1 : 0); pad < width; ++pad) {
        result.Append(Blank);
    }
    if (value < 0) {
        result.Append('-');
    }
    while (count > 0) {
        result.Append(digits[--count]);
    }
    return result;
}

Text RealToText(double value, int16_t width, int16_t decimals) {
    if (decimals < 0) {
        decimals = 0;
    }
    const bool negative = value < 0.0;
    double scaled = negative ? -value : value;
    for (int i = 0; i < decimals; ++i) {
        scaled *= 10.0;
    }
    // Digits are made from the least significant one; a text never holds more than 255.
    uint8_t digits[255];
    int count = 0;
    if (IsFinite(scaled)) {
        scaled = FloorOf(scaled + 0.5);
        while ((scaled >= 1.0 || count <= decimals) && count < 255) {
            const double quotient = FloorOf(scaled / 10.0);
            int digit = static_cast<int>(scaled - quotient * 10.0);
            digit = digit < 0 ? 0 : (digit > 9 ? 9 : digit);
            digits[count++] = static_cast<uint8_t>('0' + digit);
            scaled = quotient;
        }
    } else {
        // Too large to write out: as long as a text can be, so that no field takes it.
        while (count < 255) {
            digits[count++] = '9';
        }
    }
    const int length = (negative ? 1 : 0) + count + (decimals > 0 ? 1 : 0);
    Text result;
    for (int pad = length; pad < width; ++pad) {
        result.Append(Blank);
    }
    if (negative) {
        result.Append('-');
    }
    for (int i = count - 1; i >= 0; --i) {
        result.Append(digits[i]);
        if (i == decimals && decimals > 0) {
            result.Append('.');
        }
    }
    return result;
}
