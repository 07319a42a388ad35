// TYPEKEYS.EXE: puts the characters of its command tail into the BIOS keyboard buffer, as if
// typed ahead; '!' stands for Enter. For benchmarks that run the installer without a person.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"

void ProgramMain() {
    const uint8_t length = dos::PeekByte(dos::ProgramSegmentPrefix, 0x80);
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t ch =
            dos::PeekByte(dos::ProgramSegmentPrefix, static_cast<uint16_t>(0x81 + i));
        if (ch == ' ') {
            continue;
        }
        dos::Registers r;
        r.ax = 0x0500;
        r.cx = ch == '!' ? 0x1C0D : ch;
        dos::Interrupt<0x16>(r);
    }
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00)));
    __builtin_unreachable();
}
