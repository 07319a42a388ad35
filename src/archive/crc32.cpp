#include "archive/crc32.h"

namespace archive {

void MakeCrc32Table(Crc32Table& table) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table.entries[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n) {
        for (int k = 1; k < 4; ++k) {
            const uint32_t c = table.entries[k - 1][n];
            table.entries[k][n] = table.entries[0][c & 0xFF] ^ (c >> 8);
        }
    }
}

uint32_t UpdateCrc32(const Crc32Table& table, uint32_t crc, const uint8_t* bytes, uint16_t count) {
    crc = ~crc;
    while ((count & 3) != 0) {
        crc = table.entries[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
        --count;
    }
    // Four bytes at once: each table carries its byte's CRC past the bytes behind it.
    for (const uint8_t* const end = bytes + count; bytes != end; bytes += 4) {
        crc ^= static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        crc = table.entries[3][crc & 0xFF] ^ table.entries[2][(crc >> 8) & 0xFF] ^
              table.entries[1][(crc >> 16) & 0xFF] ^ table.entries[0][crc >> 24];
    }
    return ~crc;
}

}  // namespace archive
