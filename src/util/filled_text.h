// The texts that the programs show with values in them (a file's name, a number): byte 1 of
// a text stands for its first value and byte 2 for its second.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// The bytes, as characters to write into a built-in text and as values for the code.
#define TEXT_VALUE_1 "\x01"
#define TEXT_VALUE_2 "\x02"
constexpr uint8_t TextFirstValue = TEXT_VALUE_1[0];
constexpr uint8_t TextSecondValue = TEXT_VALUE_2[0];

// The counted text of capacity with its values in: byte 1 is first, byte 2 second (none: left
// out); every other byte stays, so a status line keeps the byte that ends its blinking label.
Text FilledText(const uint8_t* counted, uint8_t capacity, const Text* first, const Text* second);
