#include "product/definition_fields.h"

#include <cstdio>

void StoreSpaceNeeded(CountedString<8>& field, int64_t bytes) {
    if (bytes <= 99999999) {
        StoreNumber(field, bytes);
        return;
    }
    char hex[24];
    std::snprintf(hex, sizeof hex, "$%07llX", static_cast<unsigned long long>(bytes));
    StoreText(field, hex);
}
