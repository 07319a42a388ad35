// The fields of a definition as the stored block writes them, for every writer of a definition
// (a product file's reader, build's layout, show's comparison with the stored form).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "util/counted_string.h"

// Stores a text as the definition holds it: bytes behind the count are zero.
template <int N>
void StoreText(CountedString<N>& field, const std::string& text) {
    std::memset(static_cast<void*>(&field), 0, sizeof field);
    field.Assign(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}
// A number text as the stored definition writes one: right-aligned in its field.
template <int N>
void StoreNumber(CountedString<N>& field, int64_t value) {
    const std::string text = std::to_string(value);
    StoreText(field,
              std::string(N > static_cast<int>(text.size()) ? N - text.size() : 0, ' ') + text);
}
// The most free space the definition's field holds, and how it holds it: decimal digits
// right-aligned, and above 99,999,999, for which eight digits do not do, "$" and hexadecimal
// digits, which the installer reads as well.
constexpr int64_t MaxSpaceNeeded = 0xFFFFFFF;
void StoreSpaceNeeded(CountedString<8>& field, int64_t bytes);
