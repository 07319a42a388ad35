// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) by four tables of 256 entries,
// which take four bytes at a time.
#pragma once

#include <cstdint>

namespace archive {

struct Crc32Table {
    // entries[0] is the CRC of each byte; entries[k] that of the byte followed by k zero bytes.
    uint32_t entries[4][256];
};

// Fills the tables; the DOS program computes them at start rather than carry 4 KB of them.
void MakeCrc32Table(Crc32Table& table);

// The running CRC of more bytes: start from 0, pass each result back in.
uint32_t UpdateCrc32(const Crc32Table& table, uint32_t crc, const uint8_t* bytes, uint16_t count);

}  // namespace archive
