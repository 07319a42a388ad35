// Upper- and lower-case forms of the code page 437 characters, indexed by character code.
#pragma once

#include <array>
#include <cstdint>

using CaseTable = std::array<uint8_t, 256>;

extern const CaseTable UpperCaseTable;
extern const CaseTable LowerCaseTable;
