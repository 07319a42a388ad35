#include "util/text.h"

Text TrimLeft(const Text& text) {
    int start = 0;
    while (start < text.Length() && text.At(start) == Blank) {
        ++start;
    }
    return SubText(text, start, text.Length() - start);
}

Text TrimRight(const Text& text) {
    Text result = text;
    int length = result.Length();
    while (length > 0 && result.At(length - 1) == Blank) {
        --length;
    }
    result.Truncate(length);
    return result;
}

Text StripBlanks(const Text& text) {
    Text result;
    for (int i = 0; i < text.Length(); ++i) {
        if (text.At(i) != Blank) {
            result.Append(text.At(i));
        }
    }
    return result;
}

bool IsBlank(const Text& text) {
    for (int i = 0; i < text.Length(); ++i) {
        if (text.At(i) != Blank) {
            return false;
        }
    }
    return true;
}

bool Contains(const Text& text, const Text& part) {
    for (int i = 0; i + part.Length() <= text.Length(); ++i) {
        int matched = 0;
        while (matched < part.Length() && text.At(i + matched) == part.At(matched)) {
            ++matched;
        }
        if (matched == part.Length()) {
            return true;
        }
    }
    return false;
}

Text CenterText(const Text& text, int16_t width) {
    if (text.Length() >= width) {
        return text;
    }
    const int difference = width - text.Length();
    Text result;
    for (int i = 0; i < difference / 2; ++i) {
        result.Append(Blank);
    }
    result.Append(text);
    for (int i = 0; i < difference - difference / 2; ++i) {
        result.Append(Blank);
    }
    return result;
}
