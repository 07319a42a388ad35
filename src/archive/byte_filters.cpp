#include "archive/byte_filters.h"

namespace archive {

void Unfilter(FilterState& state, uint8_t* bytes, uint16_t count) {
    // The state in locals for the loop: it takes a few instructions a byte on DOS.
    const uint8_t filter = state.filter;
    uint32_t at = state.at;
    uint8_t* const end = bytes + count;
    if (filter >= FilterCalls16) {
        uint32_t target = state.target;
        uint8_t left = state.left;
        unsigned borrow = state.borrow;
        for (; bytes != end; ++bytes, ++at) {
            if (left != 0) {
                // The operand's bytes, lowest first, less the place after it, borrow carried.
                const unsigned difference = *bytes - (target & 0xFF) - borrow;
                *bytes = static_cast<uint8_t>(difference);
                borrow = difference >> 8 & 1;
                target >>= 8;
                --left;
            } else if ((*bytes & 0xFE) == 0xE8) {
                left = filter == FilterCalls16 ? 2 : 4;
                target = at + 1 + left;
                borrow = 0;
            }
        }
        state.target = target;
        state.left = left;
        state.borrow = static_cast<uint8_t>(borrow);
    } else if (filter != FilterNone) {
        for (; bytes != end; ++bytes, ++at) {
            *bytes = static_cast<uint8_t>(*bytes + state.last[(at - filter) & 3]);
            state.last[at & 3] = *bytes;
        }
    }
    state.at = at;
}

void ApplyFilter(uint8_t filter, uint8_t* bytes, size_t size) {
    if (filter >= FilterCalls16) {
        const uint32_t operand = filter == FilterCalls16 ? 2 : 4;
        for (size_t at = 0; at < size; ++at) {
            if ((bytes[at] & 0xFE) != 0xE8) {
                continue;
            }
            // The place after the operand added to it, a byte at a time with the carry.
            uint32_t target = static_cast<uint32_t>(at) + 1 + operand;
            unsigned carry = 0;
            for (uint32_t i = 1; i <= operand && at + i < size; ++i, target >>= 8) {
                const unsigned sum = bytes[at + i] + (target & 0xFF) + carry;
                bytes[at + i] = static_cast<uint8_t>(sum);
                carry = sum >> 8;
            }
            at += operand;
        }
    } else if (filter != FilterNone) {
        for (size_t at = size; at-- > filter;) {
            bytes[at] = static_cast<uint8_t>(bytes[at] - bytes[at - filter]);
        }
    }
}

}  // namespace archive
