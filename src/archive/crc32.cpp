#include "archive/crc32.h"

namespace archive {

void MakeCrc32Table(Crc32Table& table) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table.entries[n] = c;
    }
}

uint32_t UpdateCrc32(const Crc32Table& table, uint32_t crc, const uint8_t* bytes, uint16_t count) {
    crc = ~crc;
    // Four bytes a turn: the loop's own steps cost as much as a byte's.
    const uint8_t* const end = bytes + count;
    while ((count & 3) != 0) {
        crc = table.entries[(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
        --count;
    }
    while (bytes != end) {
        crc = table.entries[(crc ^ bytes[0]) & 0xFF] ^ (crc >> 8);
        crc = table.entries[(crc ^ bytes[1]) & 0xFF] ^ (crc >> 8);
        crc = table.entries[(crc ^ bytes[2]) & 0xFF] ^ (crc >> 8);
        crc = table.entries[(crc ^ bytes[3]) & 0xFF] ^ (crc >> 8);
        bytes += 4;
    }
    return ~crc;
}

}  // namespace archive
