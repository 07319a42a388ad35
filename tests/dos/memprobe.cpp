// MEMPROBE.EXE: writes the largest block of conventional memory DOS can give (function 48h
// with BX=FFFFh), in bytes, to FREE.TXT in the current directory. For the memory figures.
#include <cstdint>

#include "platform/dos/dos_registers.h"

extern "C" [[noreturn]] void DosProgramStart() {
    // This program's own block is given up to what it needs first: what is left is what a
    // child of the same parent would get.
    dos::Registers allocate;
    allocate.ax = 0x4800;
    allocate.bx = 0xFFFF;
    dos::Interrupt<0x21>(allocate);
    const uint32_t bytes = static_cast<uint32_t>(allocate.bx) * 16;
    char text[16];
    int length = 0;
    char digits[12];
    int count = 0;
    uint32_t value = bytes;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        text[length++] = digits[--count];
    }
    text[length++] = '\r';
    text[length++] = '\n';
    static const char name[] = "FREE.TXT";
    dos::Registers create;
    create.ax = 0x3C00;
    create.dx = dos::Offset(name);
    dos::Interrupt<0x21>(create);
    dos::Registers write;
    write.ax = 0x4000;
    write.bx = create.ax;
    write.cx = static_cast<uint16_t>(length);
    write.dx = dos::Offset(text);
    dos::Interrupt<0x21>(write);
    dos::Registers close;
    close.ax = 0x3E00;
    close.bx = create.ax;
    dos::Interrupt<0x21>(close);
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
