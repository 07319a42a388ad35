// SFX.EXE: the DOS program of our self-extracting archives. setup86 pack appends the payload
// to it; the program finds it behind its own image in its own file.
#include <cstdint>

#include "archive/archive_program.h"
#include "platform/dos/dos_registers.h"
#include "platform/dos_process.h"
#include "platform/program_entry.h"

void ProgramMain() {
    char path[80];
    if (!platform::DosGetProgramName(path, sizeof path)) {
        path[0] = 0;
    }
    // The command tail: its length at 80h of the program segment prefix, its text behind it.
    char tail[128];
    const uint8_t length = dos::PeekByte(dos::ProgramSegmentPrefix, 0x80);
    uint8_t i = 0;
    for (; i < length && i < sizeof tail - 1; ++i) {
        tail[i] = static_cast<char>(dos::PeekByte(dos::ProgramSegmentPrefix, 0x81 + i));
    }
    tail[i] = 0;
    const uint8_t code = archive::RunArchiveProgram(path, tail);
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}
