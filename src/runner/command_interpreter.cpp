#include "runner/command_interpreter.h"

#include "core/installer_state.h"
#include "platform/dos_process.h"

void RunCommand(const Text& commandLine) {
    char path[80];
    char tail[127];
    CoreState.ComSpecPath.CopyTo(path, sizeof path);
    commandLine.CopyTo(tail, sizeof tail);
    platform::DosExecute(path, tail);
}
