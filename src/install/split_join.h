// Files delivered as a descriptor and parts spread over the diskettes: the parts are gathered
// into the current directory, asking for each diskette, and joined into one file.
#pragma once

#include <cstdint>

#include "util/counted_string.h"
#include "util/text_file.h"

// Line 1 of a split descriptor, exactly.
constexpr char SplitHeaderText[] = "Brisgow Software MULTIVOL Utility V1.00";

constexpr uint16_t SplitDescriptorMissing = 1001;
constexpr uint16_t SplitDescriptorInvalid = 1002;
constexpr uint16_t SplitPartMissing = 1003;
constexpr uint16_t SplitJoinedDamaged = 1004;
constexpr uint16_t SplitDiskFull = 1005;

struct SplitHeader {
    CountedString<12> name;
    int32_t timeStamp;  // DOS date in the high 16 bits, time in the low
    int32_t second;
};

// Reads the descriptor, gathers the parts and joins them. joinedName receives the joined
// file's name (empty when the descriptor was not read); the result is 0 or a code above. The
// layout block's records of entry (1 to 50; 0 for none) name the parts' diskettes and prove
// each part and the joined file.
uint16_t JoinSplitParts(const Text& name, const Text& root, uint8_t& diskNumber,
                        CountedString<12>& joinedName, int entry = 0);
