// UTF-8 as the product file's reader takes it apart to name the places and characters of its
// diagnostics: the length of a character by its first byte, its code point, and the first byte
// that is no part of UTF-8.
#pragma once

#include <cstddef>
#include <string>

// The bytes of the character that lead begins.
size_t Utf8Length(unsigned char lead);
// The code point of the character at text[at], which the text may cut short.
char32_t Utf8Character(const std::string& text, size_t at);
// The offset of the first byte that is no part of a whole UTF-8 character, or
// std::string::npos.
size_t FirstNonUtf8Byte(const std::string& text);
