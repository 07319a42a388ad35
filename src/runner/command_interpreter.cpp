#include "runner/command_interpreter.h"

#include "core/installer_state.h"
#include "platform/dos_process.h"
#include "util/dos_call.h"

void RunCommand(const Text& commandLine) {
    // An interpreter that does not start leaves nothing done, as a command that fails does.
    static_cast<void>(platform::DosExecute(DosPath(CoreState.ComSpecPath).text,
                                           DosCommandTail(commandLine).text));
}
