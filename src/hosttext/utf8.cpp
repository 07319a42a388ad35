#include "hosttext/utf8.h"

#include <stdexcept>

namespace hosttext {

Utf8Character DecodeUtf8(std::string_view text, size_t at) {
    constexpr Utf8Character None = {0, 0};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // A continuation byte, a lead of an overlong form (0xC0, 0xC1) or of more than U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        return None;
    }
    // The lead gives the length and the first bits; the least code of each length refuses the
    // other overlong forms.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (text.size() - at < size) {
        return None;
    }
    char32_t code = lead & (0x7F >> size);
    for (size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return None;
        }
        code = code << 6 | (next & 0x3F);
    }
    if (code < Least[size] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        return None;
    }
    return {code, size};
}

std::u32string Utf8ToUnicode(std::string_view text) {
    std::u32string out;
    for (size_t at = 0; at < text.size();) {
        const Utf8Character character = DecodeUtf8(text, at);
        if (character.size == 0) {
            throw std::invalid_argument("bad UTF-8 in \"" + std::string(text) + "\"");
        }
        out += character.code;
        at += character.size;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace hosttext
