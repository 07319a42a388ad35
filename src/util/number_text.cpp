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

constexpr int MaxDigits = 255;

// More digits than a text holds: as long as a text can be, so that no field takes it.
Text TooLongForAnyField() {
    Text result;
    while (result.Length() < MaxDigits) {
        result.Append('9');
    }
    return result;
}

}  // namespace

int32_t TextToInt(const uint8_t* chars, int length) {
    // Blanks count nowhere, as though they had been removed first.
    const auto skipBlanks = [chars, length](int i) {
        while (i < length && chars[i] == Blank) {
            ++i;
        }
        return i;
    };
    const auto at = [chars, length](int i) -> uint8_t { return i < length ? chars[i] : 0; };
    int i = skipBlanks(0);
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        i = skipBlanks(i + 1);
    }
    const bool hex = at(i) == '$';
    if (hex) {
        i = skipBlanks(i + 1);
    }
    const uint32_t base = hex ? 16 : 10;
    // The magnitude may reach 2^31 for the most negative value.
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint32_t magnitude = 0;
    int digits = 0;
    for (; i < length; i = skipBlanks(i + 1), ++digits) {
        const uint8_t ch = chars[i];
        const int digit = hex ? HexValue(ch) : (IsDigit(ch) ? ch - '0' : -1);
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

bool ReadReal(const Text& text, bool allowExponent, Real* value) {
    Real result;
    int i = 0;
    if (text.At(i) == '+' || text.At(i) == '-') {
        result.negative = text.At(i) == '-';
        ++i;
    }
    // Leading zeros are not kept; every digit after the point takes the exponent down by one.
    const auto take = [&result](uint8_t ch) {
        if (result.count > 0 || ch != '0') {
            result.digits[result.count++] = static_cast<uint8_t>(ch - '0');
        }
    };
    const int firstDigit = i;
    for (; IsDigit(text.At(i)); ++i) {
        take(text.At(i));
    }
    if (i == firstDigit) {
        return false;
    }
    if (text.At(i) == '.') {
        for (++i; IsDigit(text.At(i)); ++i) {
            take(text.At(i));
            --result.exponent;
        }
    }
    if (allowExponent && (text.At(i) == 'E' || text.At(i) == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (text.At(i) == '+' || text.At(i) == '-') {
            negativeExponent = text.At(i) == '-';
            ++i;
        }
        // Far beyond what any field shows, so a larger one need not be told apart.
        constexpr int32_t ExponentLimit = 10000;
        int32_t exponent = 0;
        const int firstExponentDigit = i;
        for (; IsDigit(text.At(i)); ++i) {
            if (exponent < ExponentLimit) {
                exponent = exponent * 10 + (text.At(i) - '0');
            }
        }
        if (i == firstExponentDigit) {
            return false;
        }
        result.exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != text.Length()) {
        return false;
    }
    while (result.count > 0 && result.digits[result.count - 1] == 0) {
        --result.count;
        ++result.exponent;
    }
    *value = result;
    return true;
}

Real TextToReal(const Text& text) {
    Text digits = text;
    StripBlanks(digits);
    // A text that is no number leaves the value as it starts, zero, and it is returned in place.
    Real value;
    static_cast<void>(ReadReal(digits, false, &value));
    return value;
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

Text RealToText(const Real& value, int16_t width, int16_t decimals) {
    if (decimals < 0) {
        decimals = 0;
    }
    // The value in units of the last decimal, rounded: its digits, the most significant first.
    uint8_t units[MaxDigits + 1];
    int count = 0;
    const int32_t shift = value.exponent + decimals;
    if (shift >= 0) {
        if (!value.IsZero()) {
            if (value.count + shift > MaxDigits) {
                return TooLongForAnyField();
            }
            for (; count < value.count; ++count) {
                units[count] = value.digits[count];
            }
            for (; count < value.count + shift; ++count) {
                units[count] = 0;
            }
        }
    } else if (value.count + shift >= 0) {
        count = value.count + shift;
        for (int i = 0; i < count; ++i) {
            units[i] = value.digits[i];
        }
        // Half a unit or more goes up to the next one.
        if (count < value.count && value.digits[count] >= 5) {
            int i = count - 1;
            for (; i >= 0 && units[i] == 9; --i) {
                units[i] = 0;
            }
            if (i >= 0) {
                ++units[i];
            } else {
                for (int j = count; j > 0; --j) {
                    units[j] = units[j - 1];
                }
                units[0] = 1;
                ++count;
            }
        }
    }
    const int shown = count > decimals ? count : decimals + 1;
    if (shown > MaxDigits) {
        return TooLongForAnyField();
    }
    // A value that rounds to zero keeps its minus; only a zero has none.
    const bool minus = value.negative && !value.IsZero();
    const int length = (minus ? 1 : 0) + shown + (decimals > 0 ? 1 : 0);
    Text result;
    for (int pad = length; pad < width; ++pad) {
        result.Append(Blank);
    }
    if (minus) {
        result.Append('-');
    }
    for (int i = 0; i < shown; ++i) {
        if (decimals > 0 && i == shown - decimals) {
            result.Append('.');
        }
        const int at = i - (shown - count);
        result.Append(static_cast<uint8_t>('0' + (at >= 0 ? units[at] : 0)));
    }
    return result;
}
