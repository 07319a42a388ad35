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
    while ((count & 3) != 0) {
        crc = table.entries[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
        --count;
    }
    // Four bytes at once: each table carries its byte's CRC past the bytes behind it.
    const uint8_t* const end = bytes + count;
#if defined(__i386__) || defined(__x86_64__)
    // In 386 code: 14 instructions for four bytes against GCC's 19 (it runs out of registers
    // on the DOS build), about 2% of the unpacking time on the bench corpus in DOSBox
    // (bench/archive.sh, 2026-12-26).
    if (bytes != end) {
        uintptr_t index;
        asm("1:\n\t"
            "xorl (%[bytes]), %[crc]\n\t"
            "movzbl %b[crc], %k[index]\n\t"
            "movl 3072(%[table],%[index],4), %%eax\n\t"
            "movzbl %h[crc], %k[index]\n\t"
            "xorl 2048(%[table],%[index],4), %%eax\n\t"
            "shrl $16, %[crc]\n\t"
            "movzbl %b[crc], %k[index]\n\t"
            "xorl 1024(%[table],%[index],4), %%eax\n\t"
            "movzbl %h[crc], %k[index]\n\t"
            "xorl (%[table],%[index],4), %%eax\n\t"
            "movl %%eax, %[crc]\n\t"
            "add $4, %[bytes]\n\t"
            "cmp %[end], %[bytes]\n\t"
            "jne 1b"
            : [crc] "+Q"(crc), [bytes] "+r"(bytes), [index] "=&Q"(index)
            : [table] "r"(table.entries), [end] "g"(end)
            : "eax", "cc", "memory");
    }
#else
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
