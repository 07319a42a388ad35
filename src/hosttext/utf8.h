// UTF-8, the host's text: the one decoder that every reader of it uses, and the encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hosttext {

// A character of UTF-8 text and the bytes it takes; size 0 when the bytes are no UTF-8.
struct Utf8Character {
    char32_t code;
    size_t size;
};
// The character that starts at text[at] (at < text.size()). Only well-formed UTF-8 is one: no
// stray or missing continuation byte, no overlong form, no surrogate, nothing above U+10FFFF.
Utf8Character DecodeUtf8(std::string_view text, size_t at);
// Each character of text; std::invalid_argument when a byte of it is no UTF-8.
std::u32string Utf8ToUnicode(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

}  // namespace hosttext
