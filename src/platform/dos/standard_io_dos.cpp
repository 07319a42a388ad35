// Standard input through DOS (INT 21h); output is DosWrite on its handles.
#include "platform/dos/dos_registers.h"
#include "platform/standard_io.h"

namespace platform {

uint8_t DosReadKeyWithoutEcho() {
    dos::Registers& r = dos::StartRegisters(0x0800);
    dos::Interrupt<0x21>(r);
    return static_cast<uint8_t>(r.ax & 0xFF);
}

}  // namespace platform
