// The filters a file's bytes may pass before LZMA, which the archive program undoes as the bytes
// come out: LZMA finds more to repeat in what they make. A delta of 1 to 4 bytes for sampled
// data (8-bit sound, 16-bit PCM, true-colour bitmaps) stores each byte as its difference from
// the byte that many before it; the call filter stores the targets of x86 calls and jumps (E8,
// E9) as absolute places in the file instead of relative ones, so that calls of one function
// repeat, with 16-bit displacements for real-mode programs and 32-bit ones for those of DOS
// extenders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

enum Filter : uint8_t {
    FilterNone = 0,
    // FilterDelta1 + n - 1: a delta of n bytes.
    FilterDelta1 = 1,
    FilterDelta4 = 4,
    FilterCalls16 = 5,
    FilterCalls32 = 6,
};
constexpr uint8_t FilterCount = 7;

// Where the undoing of a file's filter stands; value-initialised with its filter, it starts the
// file. An operand that the file's end cuts short is filtered in the bytes it has.
struct FilterState {
    uint8_t filter;
    uint8_t left;  // the call filter: the operand's bytes still to come
    uint32_t at;   // the place in the file of the next byte
    // The call filter: what is still to be added to the operand's bytes, the lowest first (less
    // the place after it); the delta: the last four bytes that came out, the latest lowest.
    uint32_t carry;
};

// Undoes the filter on the file's next count bytes, in place.
void Unfilter(FilterState& state, uint8_t* bytes, uint16_t count);

// Applies the filter to a whole file's bytes, in place, as the packer does.
void ApplyFilter(uint8_t filter, uint8_t* bytes, size_t size);

}  // namespace archive
