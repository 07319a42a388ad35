#include "toolkit/picture.h"

#include "util/text.h"

namespace {

constexpr int MaxRepeat = 255;

bool IsDigit(uint8_t ch) {
    return ch >= '0' && ch <= '9';
}
bool IsLetter(uint8_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
bool IsAccented(uint8_t ch) {
    return ch >= 0x80 && ch <= 0xA7;
}
bool IsOneOf(uint8_t ch, const char* set) {
    for (int i = 0; set[i] != 0; ++i) {
        if (static_cast<uint8_t>(set[i]) == ch) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsPictureLetter(uint8_t ch) {
    return IsOneOf(ch, "#ABLSUXZ");
}
bool IsNumericChar(uint8_t ch) {
    return IsOneOf(ch, " -.") || IsDigit(ch);
}
bool IsLetterChar(uint8_t ch) {
    return IsOneOf(ch, " .") || IsLetter(ch) || IsAccented(ch);
}
bool IsWordChar(uint8_t ch) {
    return IsDigit(ch) || IsLetter(ch) || IsAccented(ch);
}
bool IsWordSeparator(uint8_t ch) {
    return IsOneOf(ch, " $()*,-./:[\\]");
}

bool IsExitKey(uint8_t code) {
    return code == 0x84 || (code >= 0xBB && code <= 0xBE) || (code >= 0xC0 && code <= 0xC4) ||
           code == 0xC8 || code == 0xC9 || code == 0xD0 || code == 0xD1 ||
           (code >= 0xD4 && code <= 0xF1) || (code >= 0xF5 && code <= 0xF7);
}

Text ExpandPicture(const Text& picture) {
    const Text bad = "BAD PIC";
    Text result;
    int i = 0;
    while (i < picture.Length()) {
        const uint8_t ch = picture.At(i);
        if (!IsDigit(ch)) {
            result.Append(ch);
            ++i;
            continue;
        }
        int count = 0;
        while (i < picture.Length() && IsDigit(picture.At(i))) {
            count = count * 10 + (picture.At(i) - '0');
            if (count > MaxRepeat) {
                return bad;
            }
            ++i;
        }
        if (i >= picture.Length()) {
            return bad;
        }
        for (int k = 0; k < count; ++k) {
            result.Append(picture.At(i));
        }
        ++i;
    }
    TrimRight(result);
    for (int k = 0; k < result.Length(); ++k) {
        if (IsPictureLetter(result.At(k))) {
            return result;
        }
    }
    return bad;
}

int DecimalPlaces(const Text& expandedPicture) {
    const int point = expandedPicture.Find('.');
    return point < 0 ? 0 : expandedPicture.Length() - (point + 1);
}
