// SFX.EXE: the DOS program of our self-extracting archives. setup86 pack appends the payload
// to it; the program finds it behind its own image in its own file.
#include <cstdint>

#include "archive/archive_program.h"
#include "platform/dos/dos_registers.h"
#include "platform/dos_process.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"

void ProgramMain() {
    char path[80];
    if (!platform::DosGetProgramName(path, sizeof path)) {
        path[0] = 0;
    }
    char tail[128];
    dos::CommandTail(tail);
    dosprog::Exit(archive::RunArchiveProgram(path, tail));
}
