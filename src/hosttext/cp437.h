// Code page 437 characters as Unicode, for screen dumps, terminals and host file names.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace hosttext {

char32_t Cp437ToUnicode(uint8_t ch);
// The code page 437 character for a Unicode one; false when it has none.
bool UnicodeToCp437(char32_t code, uint8_t* ch);
std::string Cp437ToUtf8(const std::string& text);
// A character that code page 437 lacks: which one, and how many characters stand before it.
struct NotInCp437 : std::invalid_argument {
    NotInCp437(const std::string& text, char32_t code, size_t index);
    char32_t code;
    size_t index;
};
// Fails with NotInCp437 on a character code page 437 lacks, std::invalid_argument on bad UTF-8.
std::string Utf8ToCp437(const std::string& text);

}  // namespace hosttext
