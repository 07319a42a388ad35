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
    // Each table from the one before, entry by entry.
    for (int k = 1; k < 4; ++k) {
        for (uint32_t n = 0; n < 256; ++n) {
            const uint32_t c = table.entries[k - 1][n];
            table.entries[k][n] = table.entries[0][c & 0xFF] ^ (c >> 8);
        }
    }
}

uint32_t UpdateCrc32(const Crc32Table& table, uint32_t crc, const uint8_t* bytes, uint16_t count) {
    crc = ~crc;
#if defined(__i386__) || defined(__x86_64__)
    while ((count & 7) != 0) {
        crc = table.entries[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
        --count;
    }
    // Eight bytes a turn, four at once through the tables twice, the CRC going from one register
    // to the other and back: 22 instructions against the 28 of two turns of four bytes and
    // GCC's 38 (it runs out of registers on the DOS build); DOSBox counts an instruction a
    // cycle.
    if (count != 0) {
        uintptr_t index, other, turns = count / 8;
        asm("1:\n\t"
            "xorl (%[bytes]), %[crc]\n\t"
            "movzbl %b[crc], %k[index]\n\t"
            "movl 3072(%[table],%[index],4), %k[other]\n\t"
            "movzbl %h[crc], %k[index]\n\t"
            "xorl 2048(%[table],%[index],4), %k[other]\n\t"
            "shrl $16, %[crc]\n\t"
            "movzbl %b[crc], %k[index]\n\t"
            "xorl 1024(%[table],%[index],4), %k[other]\n\t"
            "movzbl %h[crc], %k[index]\n\t"
            "xorl (%[table],%[index],4), %k[other]\n\t"
            "xorl 4(%[bytes]), %k[other]\n\t"
            "movzbl %b[other], %k[index]\n\t"
            "movl 3072(%[table],%[index],4), %[crc]\n\t"
            "movzbl %h[other], %k[index]\n\t"
            "xorl 2048(%[table],%[index],4), %[crc]\n\t"
            "shrl $16, %k[other]\n\t"
            "movzbl %b[other], %k[index]\n\t"
            "xorl 1024(%[table],%[index],4), %[crc]\n\t"
            "movzbl %h[other], %k[index]\n\t"
            "xorl (%[table],%[index],4), %[crc]\n\t"
            "add $8, %[bytes]\n\t"
            "dec %k[turns]\n\t"
            "jnz 1b"
            : [crc] "+Q"(crc), [bytes] "+r"(bytes), [index] "=&r"(index), [other] "=&Q"(other),
              [turns] "+r"(turns)
            : [table] "r"(table.entries)
            : "cc", "memory");
    }
#else
    while ((count & 3) != 0) {
        crc = table.entries[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
        --count;
    }
    // Four bytes at once: each table carries its byte's CRC past the bytes behind it.
    const uint8_t* const end = bytes + count;
    for (; bytes != end; bytes += 4) {
        crc ^= static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        crc = table.entries[3][crc & 0xFF] ^ table.entries[2][(crc >> 8) & 0xFF] ^
              table.entries[1][(crc >> 16) & 0xFF] ^ table.entries[0][crc >> 24];
    }
#endif
    return ~crc;
}

}  // namespace archive
