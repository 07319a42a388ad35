// Upper- and lower-case forms of the code page 437 characters. In this header alone, so the
// simulated PC folds DOS names the same way without linking the portable code; a look through
// the short lists of exceptions costs INSTALL.EXE far fewer bytes than two tables of 256.
#pragma once

#include <cstdint>

namespace case_folding {

// Accented small letters with a capital in code page 437 go to it; the others lose their accent.
constexpr uint8_t UpperExceptions[][2] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41},
    {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45},
    {0x8B, 0x49}, {0x8C, 0x49}, {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F},
    {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55}, {0x97, 0x55}, {0x98, 0x59},
    {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55}, {0xA4, 0xA5}};

// Only the capitals that exist in the code page have a small form; folded letters stay plain.
constexpr uint8_t LowerExceptions[][2] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
                                          {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}};

template <int Size>
constexpr uint8_t Fold(uint8_t code, int letterShift, const uint8_t (&exceptions)[Size][2]) {
    const int from = letterShift < 0 ? 'a' : 'A';
    if (code >= from && code < from + 26) {
        return static_cast<uint8_t>(code + letterShift);
    }
    for (const auto& pair : exceptions) {
        if (pair[0] == code) {
            return pair[1];
        }
    }
    return code;
}

}  // namespace case_folding

constexpr uint8_t UpperCase(uint8_t code) {
    return case_folding::Fold(code, -32, case_folding::UpperExceptions);
}
constexpr uint8_t LowerCase(uint8_t code) {
    return case_folding::Fold(code, 32, case_folding::LowerExceptions);
}
