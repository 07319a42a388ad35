// The filters against their undoing: in whatever pieces the bytes come out, the undoing gives
// back the file, and each filter changes what it is meant for.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archive/byte_filters.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Calls and jumps among other bytes, one of each at the very end with its operand cut short.
Bytes Code() {
    std::mt19937 random(11);
    Bytes code;
    while (code.size() < 5000) {
        code.push_back(random() % 3 == 0 ? (random() % 2 ? 0xE8 : 0xE9)
                                         : static_cast<uint8_t>(random()));
    }
    code.insert(code.end(), {0xE8, 0x10, 0xE9, 0xFF, 0xFF, 0xE8});
    return code;
}

TEST(ByteFiltersTest, UndoingInAnyPiecesGivesBackTheFile) {
    const Bytes code = Code();
    for (uint8_t filter = 0; filter < archive::FilterCount; ++filter) {
        for (const uint16_t piece : {1, 3, 7, 512}) {
            Bytes bytes = code;
            archive::ApplyFilter(filter, bytes.data(), bytes.size());
            EXPECT_EQ(bytes == code, filter == archive::FilterNone) << int{filter};
            archive::FilterState state{filter, 0, 0, 0};
            for (size_t at = 0; at < bytes.size(); at += piece) {
                const size_t count = std::min<size_t>(piece, bytes.size() - at);
                archive::Unfilter(state, bytes.data() + at, static_cast<uint16_t>(count));
            }
            EXPECT_TRUE(bytes == code) << int{filter} << " in pieces of " << piece;
        }
    }
}

TEST(ByteFiltersTest, EachFilterMakesWhatItIsFor) {
    // Two calls of one function, at 0x100 and 0x200: the same bytes once made absolute.
    Bytes calls(0x300, 0x90);
    for (const uint16_t at : {0x100, 0x200}) {
        const uint16_t relative = static_cast<uint16_t>(0x1000 - (at + 3));
        calls[at] = 0xE8;
        calls[at + 1] = static_cast<uint8_t>(relative);
        calls[at + 2] = static_cast<uint8_t>(relative >> 8);
    }
    archive::ApplyFilter(archive::FilterCalls16, calls.data(), calls.size());
    EXPECT_EQ(calls[0x101], 0x00);
    EXPECT_EQ(calls[0x102], 0x10);
    EXPECT_EQ(calls[0x201], 0x00);
    EXPECT_EQ(calls[0x202], 0x10);
    // A ramp of 16-bit samples: each difference of two bytes back is the step.
    Bytes samples;
    for (uint16_t value = 1000; value < 1100; value = static_cast<uint16_t>(value + 3)) {
        samples.push_back(static_cast<uint8_t>(value));
        samples.push_back(static_cast<uint8_t>(value >> 8));
    }
    archive::ApplyFilter(archive::FilterDelta1 + 1, samples.data(), samples.size());
    EXPECT_EQ(samples[10], 3);
    EXPECT_EQ(samples[11], 0);
}

}  // namespace
