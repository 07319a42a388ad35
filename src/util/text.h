// Blank handling and centring of texts. Each works on the caller's text in place, so that no
// copy of a text is needed on the way.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t Blank = ' ';

void TrimLeft(Text& text);
void TrimRight(Text& text);
// Removes every blank, inner ones too.
void StripBlanks(Text& text);
// Looks at the characters where they are, so that a text of any capacity needs no copy; the
// overload of Text also takes what converts to one.
bool IsBlank(const uint8_t* chars, int length);
template <int N>
bool IsBlank(const CountedString<N>& text) {
    return IsBlank(text.chars, text.Length());
}
bool IsBlank(const Text& text);
// True when part stands in text, exactly so (no case folding); an empty part always does.
bool Contains(const Text& text, const Text& part);
bool Contains(const Text& text, const char* part);
// Appends part without its blanks, inner ones too.
void AppendWithoutBlanks(Text& text, const Text& part);
// Appends part without its leading and trailing blanks.
void AppendTrimmed(Text& text, const Text& part);
// Centres in width with the odd blank on the right; a text of width or more stays as it is.
void CenterText(Text& text, int16_t width);
