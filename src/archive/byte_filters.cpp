#include "archive/byte_filters.h"

namespace archive {

void Unfilter(FilterState& state, uint8_t* bytes, uint16_t count) {
    const uint8_t filter = state.filter;
    for (uint8_t* end = bytes + count; bytes != end; ++bytes, ++state.at) {
        uint8_t byte = *bytes;
        if (filter >= FilterCalls16) {
            // The operand's bytes, lowest first, less the place after it, borrow carried.
            if (state.left != 0) {
                const unsigned difference = byte - (state.target & 0xFF) - state.borrow;
                byte = static_cast<uint8_t>(difference);
                state.borrow = static_cast<uint8_t>(difference >> 8 & 1);
                state.target >>= 8;
                --state.left;
            } else if ((byte & 0xFE) == 0xE8) {
                state.left = filter == FilterCalls16 ? 2 : 4;
                state.target = state.at + 1 + state.left;
                state.borrow = 0;
            }
        } else if (filter != FilterNone) {
            byte = static_cast<uint8_t>(byte + state.last[(state.at - filter) & 3]);
            state.last[state.at & 3] = byte;
        }
        *bytes = byte;
    }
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
