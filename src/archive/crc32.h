// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) by a table of 256 entries.
#pragma once

#include <cstdint>

namespace archive {

struct Crc32Table {
    uint32_t entries[256];
};

// Fills the table; the DOS program computes it at start rather than carry 1 KB of it.
void MakeCrc32Table(Crc32Table& table);

// The running CRC of more bytes: start from 0, pass each result back in.
uint32_t UpdateCrc32(const Crc32Table& table, uint32_t crc, const uint8_t* bytes, uint16_t count);

}  // namespace archive
