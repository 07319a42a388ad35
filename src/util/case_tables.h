// Upper- and lower-case forms of the code page 437 characters, indexed by character code. Built
// at compile time in this header alone, so the simulated PC may fold DOS names with the same
// tables without linking the portable code.
#pragma once

#include <array>
#include <cstdint>

using CaseTable = std::array<uint8_t, 256>;

namespace case_tables {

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
constexpr CaseTable MakeTable(int letterShift, const uint8_t (&exceptions)[Size][2]) {
    CaseTable table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
    }
    const int from = letterShift < 0 ? 'a' : 'A';
    for (int i = from; i < from + 26; ++i) {
        table[i] = static_cast<uint8_t>(i + letterShift);
    }
    for (const auto& pair : exceptions) {
        table[pair[0]] = pair[1];
    }
    return table;
}

}  // namespace case_tables

inline constexpr CaseTable UpperCaseTable =
    case_tables::MakeTable(-32, case_tables::UpperExceptions);
inline constexpr CaseTable LowerCaseTable =
    case_tables::MakeTable(32, case_tables::LowerExceptions);
