/*
 * Trims, strips, searches and centres texts by scanning their counted characters, so a zero byte
 * inside a text is a character like any other. Only the space counts as a blank; a tab does not. A
 * text without characters counts as blank.
 */
#include "util/text.h"

void TrimLeft(Text& text) {
    int start = 0;
    while (start < text.Length() && text.At(start) == Blank) {
        ++start;
    }
    text.DeleteAt(0, start);
}

void TrimRight(Text& text) {
    int length = text.Length();
    while (length > 0 && text.At(length - 1) == Blank) {
        --length;
    }
    text.Truncate(length);
}

void StripBlanks(Text& text) {
    // The length is kept because Clear resets it while the characters are still read from the same
    // array. Writing never overtakes reading, as each character read appends at most one.
    const int length = text.Length();
    text.Clear();
    for (int i = 0; i < length; ++i) {
        if (text.chars[i] != Blank) {
            text.Append(text.chars[i]);
        }
    }
}

// The part must not be the text itself, whose length would grow during the loop.
void AppendWithoutBlanks(Text& text, const Text& part) {
    for (int i = 0; i < part.Length(); ++i) {
        if (part.chars[i] != Blank) {
            text.Append(part.chars[i]);
        }
    }
}

void AppendTrimmed(Text& text, const Text& part) {
    int start = 0;
    int end = part.Length();
    while (start < end && part.chars[start] == Blank) {
        ++start;
    }
    // Stopping at start keeps the length at 0 for a part that is all blanks.
    while (end > start && part.chars[end - 1] == Blank) {
        --end;
    }
    text.AppendBytes(part.chars + start, end - start);
}

bool IsBlank(const uint8_t* chars, int length) {
    for (int i = 0; i < length; ++i) {
        if (chars[i] != Blank) {
            return false;
        }
    }
    return true;
}

bool IsBlank(const Text& text) {
    return IsBlank(text.chars, text.Length());
}

namespace {

bool ContainsBytes(const Text& text, const uint8_t* part, int partLength) {
    // A part longer than the text never enters the loop; an empty one matches at once, even in an
    // empty text.
    for (int i = 0; i + partLength <= text.Length(); ++i) {
        int matched = 0;
        while (matched < partLength && text.chars[i + matched] == part[matched]) {
            ++matched;
        }
        if (matched == partLength) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Contains(const Text& text, const Text& part) {
    return ContainsBytes(text, part.chars, part.Length());
}

bool Contains(const Text& text, const char* part) {
    int length = 0;
    while (part[length] != 0) {
        ++length;
    }
    return ContainsBytes(text, reinterpret_cast<const uint8_t*>(part), length);
}

void CenterText(Text& text, int16_t width) {
    // For AB in width 7 the difference is 5: two blanks go left, three right. A negative
    // difference runs neither loop.
    const int difference = width - text.Length();
    for (int i = 0; i < difference / 2; ++i) {
        text.InsertAt(0, Blank);
    }
    for (int i = 0; i < difference - difference / 2; ++i) {
        text.Append(Blank);
    }
}
