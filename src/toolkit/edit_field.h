// One line of text edited in place under a picture mask, with insert and overtype modes,
// word-wise movement and horizontal scrolling. It ends on Enter, Esc, an exit key or a mouse
// button; LastExitKey tells which.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t FieldNumeric = 'N';
constexpr uint8_t FieldCharacter = 'C';

// text: the caller's text, at least as long as the expanded picture; it receives the
// characters of the placeholder positions (a numeric field: the number formatted to the
// picture). width 0 shows the whole field without scrolling; finalAttr 0 means FieldColour.
void EditField(uint8_t x, uint8_t y, Text& text, uint8_t type, const Text& picture, uint8_t width,
               uint8_t finalAttr);
// Writes the first width characters of text (all of it for width 0).
void ShowField(uint8_t x, uint8_t y, uint8_t attr, uint8_t width, const Text& text);
