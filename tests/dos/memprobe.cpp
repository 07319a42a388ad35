// MEMPROBE.EXE: writes the largest block of conventional memory DOS can give (function 48h
// with BX=FFFFh), in bytes, to FREE.TXT in the current directory. For the memory figures.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"

void ProgramMain() {
    // This program's own block is given up to what it needs first: what is left is what a
    // child of the same parent would get.
    dos::Registers allocate(0x4800);
    allocate.bx = 0xFFFF;
    dos::Interrupt<0x21>(allocate);
    char text[16];
    const int length = dosprog::DecimalText(text, static_cast<uint32_t>(allocate.bx) * 16);
    text[length] = '\r';
    text[length + 1] = '\n';
    dosprog::WriteFile("FREE.TXT", text, static_cast<uint16_t>(length + 2));
    dosprog::Exit(0);
}
