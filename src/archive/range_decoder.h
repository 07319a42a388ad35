// The range decoder of the LZMA stream: its single decisions, its bits of equal probability and
// its trees of probabilities, the bits of a tree in hand-written 386 code where ARCHIVE_DECODER_386
// is set. Its functions are always inlined into the one decoding loop (lzma_symbols.cpp), so
// that the range and the code stay in registers.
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

[[gnu::always_inline]] inline void Normalize(RangeDecoder& rc) {
    if (rc.range < TopValue) {
        rc.range <<= 8;
        rc.code = rc.code << 8 | *rc.next++;
    }
}

#if ARCHIVE_DECODER_386
// One bit of a tree in 386 code: the probability at base + node * 2 decides it, the node
// becomes node * 2 + the bit, and the range coder is normalised. Its operands: range, code (a
// register with a low byte), node, next (the input), base; it uses eax, edx and the flags.
// GCC 12's code for a bit takes 16 instructions on the branch of a 0 and 19 on that of a 1, as
// it keeps the range coder's code in memory for want of registers; this takes 12 and 13 (on a
// 0, the range shrinks to the bound; on a 1, range and code both lose it). The bench corpus
// unpacked by SFX.EXE in DOSBox at a fixed 8000 cycles, in emulated time (bench/archive.sh):
// - 2026-12-26, as each step went in: 76.0 KB/s without it, 80.2 with it in the trees and
//   literals, 83.0 with the copy and the CRC-32 in 386 code too; in the single decisions (Bit)
//   it made the match path slower (78.0 against 83.0), as GCC moves the range coder in and out
//   of registers around each;
// - 2027-01-04: 82.7 KB/s as built, 75.9 with ARCHIVE_DECODER_386 at 0 (SFX.EXE 12,176 bytes
//   against 12,368).
#define ARCHIVE_386_TREE_BIT                \
    "movl %[range], %%eax\n\t"              \
    "shrl $11, %%eax\n\t"                   \
    "movzwl (%[base],%[node],2), %%edx\n\t" \
    "imull %%edx, %%eax\n\t"                \
    "cmpl %%eax, %[code]\n\t"               \
    "jae 1f\n\t"                            \
    "movl %%eax, %[range]\n\t"              \
    "movl $2048, %%eax\n\t"                 \
    "subl %%edx, %%eax\n\t"                 \
    "shrl $5, %%eax\n\t"                    \
    "addw %%ax, (%[base],%[node],2)\n\t"    \
    "add %[node], %[node]\n\t"              \
    "jmp 2f\n"                              \
    "1:\n\t"                                \
    "subl %%eax, %[range]\n\t"              \
    "subl %%eax, %[code]\n\t"               \
    "shrl $5, %%edx\n\t"                    \
    "subw %%dx, (%[base],%[node],2)\n\t"    \
    "lea 1(%[node],%[node]), %[node]\n"     \
    "2:\n\t"                                \
    "cmpl $0x1000000, %[range]\n\t"         \
    "jae 3f\n\t"                            \
    "shll $8, %[range]\n\t"                 \
    "shll $8, %[code]\n\t"                  \
    "movb (%[next]), %b[code]\n\t"          \
    "add $1, %[next]\n"                     \
    "3:\n\t"
#endif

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

#if !ARCHIVE_DECODER_386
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
#endif

// Count bits of a tree of probabilities indexed from 1 in straight code, the highest first:
// the node, with bit Count set: the eight of a literal that follows a literal (the distance
// slot's six would gain 1% for 450 bytes, which SFX.EXE does not have: bench/archive.sh,
// 2026-12-26).
template <int Count>
[[gnu::always_inline]] inline uint32_t StraightTree(RangeDecoder& rc, uint16_t* probabilities) {
#if ARCHIVE_DECODER_386
    // The range, the code, the node and the input stay in registers through all the bits.
    uintptr_t node = 1;
    asm(".rept %c[count]\n\t" ARCHIVE_386_TREE_BIT ".endr"
        : [range] "+r"(rc.range), [code] "+q"(rc.code), [node] "+r"(node), [next] "+r"(rc.next)
        : [base] "r"(probabilities), [count] "i"(Count)
        : "eax", "edx", "cc", "memory");
    return static_cast<uint32_t>(node);
#else
    uint32_t m = 1;
    uint16_t* node = probabilities + 1;
#pragma GCC unroll 8
    for (int i = 0; i < Count; ++i) {
        NodeBit(rc, node, m);
    }
    return m;
#endif
}

// Bits of a tree of probabilities indexed from 1 until the node m reaches stop.
[[gnu::always_inline]] inline void TreeUntil(RangeDecoder& rc, uint16_t* probabilities, uint32_t& m,
                                             uint32_t stop) {
#if ARCHIVE_DECODER_386
    uintptr_t node = m;
    asm("cmp %[stop], %k[node]\n\t"
        "jae 4f\n"
        "5:\n\t" ARCHIVE_386_TREE_BIT
        "\n\t"
        "cmp %[stop], %k[node]\n\t"
        "jb 5b\n"
        "4:"
        : [range] "+r"(rc.range), [code] "+q"(rc.code), [node] "+r"(node), [next] "+r"(rc.next)
        : [base] "r"(probabilities), [stop] "g"(stop)
        : "eax", "edx", "cc", "memory");
    m = static_cast<uint32_t>(node);
#else
    while (m < stop) {
        TreeBit(rc, probabilities, m);
    }
#endif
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
