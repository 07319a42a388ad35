// TYPEKEYS.EXE: puts the characters of its command tail into the BIOS keyboard buffer, as if
// typed ahead; '!' stands for Enter. For benchmarks that run the installer without a person.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"

void ProgramMain() {
    char tail[128];
    const uint8_t length = dos::CommandTail(tail);
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t ch = static_cast<uint8_t>(tail[i]);
        if (ch == ' ') {
            continue;
        }
        dos::Registers r(0x0500);
        r.cx = ch == '!' ? 0x1C0D : ch;
        dos::Interrupt<0x16>(r);
    }
    dosprog::Exit(0);
}
