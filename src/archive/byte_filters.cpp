#include "archive/byte_filters.h"

namespace archive {

void Unfilter(FilterState& state, uint8_t* bytes, uint16_t count) {
    // The state in locals, and the places of bytes from their pointers: a few instructions a
    // byte on DOS.
    const uint8_t filter = state.filter;
    uint32_t carry = state.carry;
    uint8_t* at = bytes;
    uint8_t* const end = bytes + count;
    if (filter >= FilterCalls16) {
        const uint8_t width = filter == FilterCalls16 ? 2 : 4;
        uint8_t left = state.left;
        for (;;) {
            // Subtracting the place after the operand is adding its negative, a byte at a time
            // with the carry; what carries past the operand's last byte is dropped.
            for (; left != 0 && at != end; --left, ++at) {
                carry += *at;
                *at = static_cast<uint8_t>(carry);
                carry >>= 8;
            }
            while (at != end && (*at & 0xFE) != 0xE8) {
                ++at;
            }
            if (at == end) {
                break;
            }
            ++at;
            left = width;
            carry = 0 - (state.at + static_cast<uint32_t>(at - bytes) + width);
        }
        state.left = left;
    } else if (filter != FilterNone) {
        const uint8_t back = static_cast<uint8_t>(8 * (filter - FilterDelta1));
        for (; at != end; ++at) {
            *at = static_cast<uint8_t>(*at + (carry >> back));
            carry = carry << 8 | *at;
        }
    }
    state.carry = carry;
    state.at += count;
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
