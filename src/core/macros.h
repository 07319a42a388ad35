// Macros in definition texts: the marker 0xA8, a letter, and for N, P and R a two-character
// entry number. S source drive, D target drive, N entry name, P entry sub-directory (0: the
// default directory), R entry question, F the decompressor's name.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t MacroMarker = 0xA8;

// Replaces every macro, also those inside inserted values. A definition whose macros lead back
// to themselves stops after a bounded number of replacements; the result is cut at 255.
void ExpandMacros(Text& text);
