// The range decoder of the LZMA stream: its start, its single decisions, its bits of equal
// probability and its trees of probabilities, for the portable symbol loop. Its functions are
// always inlined into that one loop (lzma_symbols.cpp), so that the range and the code stay in
// registers.
#pragma once

#include <cstdint>

#include "archive/decoder_build.h"

namespace ARCHIVE_DECODER_NAMESPACE {

constexpr uint16_t ProbabilityOne = 1 << 11;
constexpr int MoveBits = 5;
constexpr uint32_t TopValue = 1u << 24;

struct RangeDecoder {
    uint32_t range;
    uint32_t code;
    const uint8_t* next;
};

// The range coder on a run's first five bytes from next on; false when they cannot start a
// stream (a first byte other than 0, a code as large as the range, or bytes past end).
[[gnu::always_inline]] inline bool Start(RangeDecoder& rc, const uint8_t* next, const uint8_t* end) {
    rc = {0xFFFFFFFFu, 0, next};
    const bool badFirstByte = *rc.next++ != 0;
    for (int i = 0; i < 4; ++i) {
        rc.code = rc.code << 8 | *rc.next++;
    }
    return !badFirstByte && rc.code != rc.range && rc.next <= end;
}

[[gnu::always_inline]] inline void Normalize(RangeDecoder& rc) {
    if (rc.range < TopValue) {
        rc.range <<= 8;
        rc.code = rc.code << 8 | *rc.next++;
    }
}


[[gnu::always_inline]] inline uint32_t Bit(RangeDecoder& rc, uint16_t& probability) {
    const uint16_t p = probability;
    const uint32_t bound = (rc.range >> 11) * p;
    if (rc.code < bound) {
        rc.range = bound;
        probability = static_cast<uint16_t>(probability + ((ProbabilityOne - p) >> MoveBits));
        Normalize(rc);
        return 0;
    }
    rc.range -= bound;
    rc.code -= bound;
    probability = static_cast<uint16_t>(probability - (p >> MoveBits));
    Normalize(rc);
    return 1;
}

// Bits of equal probability, the highest first.
[[gnu::always_inline]] inline uint32_t DirectBits(RangeDecoder& rc, int count) {
    uint32_t result = 0;
    do {
        rc.range >>= 1;
        rc.code -= rc.range;
        const uint32_t mask = 0u - (rc.code >> 31);
        rc.code += rc.range & mask;
        Normalize(rc);
        result = (result << 1) + (mask + 1);
    } while (--count != 0);
    return result;
}

// One bit of a tree of probabilities indexed from 1: the node m becomes m * 2 + the bit. The bit
// is never a value of its own, so that no branch of it costs more than the update.
[[gnu::always_inline]] inline void TreeBit(RangeDecoder& rc, uint16_t* probabilities, uint32_t& m) {
    uint16_t* const probability = probabilities + m;
    const uint32_t p = *probability;
    const uint32_t bound = (rc.range >> 11) * p;
    m += m;
    if (rc.code < bound) {
        rc.range = bound;
        *probability = static_cast<uint16_t>(p + ((ProbabilityOne - p) >> MoveBits));
    } else {
        rc.range -= bound;
        rc.code -= bound;
        *probability = static_cast<uint16_t>(p - (p >> MoveBits));
        ++m;
    }
    Normalize(rc);
}

// The same, with the node's probability walking along: the children of node m are m and m + 1
// places on, which saves adding the tree's start to each.
[[gnu::always_inline]] inline void NodeBit(RangeDecoder& rc, uint16_t*& node, uint32_t& m) {
    const uint32_t p = *node;
    const uint32_t bound = (rc.range >> 11) * p;
    if (rc.code < bound) {
        rc.range = bound;
        *node = static_cast<uint16_t>(p + ((ProbabilityOne - p) >> MoveBits));
        node += m;
        m += m;
    } else {
        rc.range -= bound;
        rc.code -= bound;
        *node = static_cast<uint16_t>(p - (p >> MoveBits));
        node += m + 1;
        m += m + 1;
    }
    Normalize(rc);
}

// Count bits of a tree of probabilities indexed from 1 in straight code, the highest first:
// the node, with bit Count set: the eight of a literal that follows a literal.
template <int Count>
[[gnu::always_inline]] inline uint32_t StraightTree(RangeDecoder& rc, uint16_t* probabilities) {
    uint32_t m = 1;
    uint16_t* node = probabilities + 1;
#pragma GCC unroll 8
    for (int i = 0; i < Count; ++i) {
        NodeBit(rc, node, m);
    }
    return m;
}

// Bits of a tree of probabilities indexed from 1 until the node m reaches stop.
[[gnu::always_inline]] inline void TreeUntil(RangeDecoder& rc, uint16_t* probabilities, uint32_t& m,
                                             uint32_t stop) {
    while (m < stop) {
        TreeBit(rc, probabilities, m);
    }
}

// A symbol of count bits through a tree of probabilities indexed from 1.
[[gnu::always_inline]] inline uint32_t Tree(RangeDecoder& rc, uint16_t* probabilities, int count) {
    uint32_t m = 1;
    TreeUntil(rc, probabilities, m, 1u << count);
    return m - (1u << count);
}

// The same with the lowest bit first.
[[gnu::always_inline]] inline uint32_t ReverseTree(RangeDecoder& rc, uint16_t* probabilities,
                                                   int count) {
    uint32_t m = 1;
    uint32_t symbol = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t bit = Bit(rc, probabilities[m]);
        m = (m << 1) + bit;
        symbol |= bit << i;
    }
    return symbol;
}

}  // namespace ARCHIVE_DECODER_NAMESPACE
