// The start-up files that DOS reads on this machine, which the updates change: FreeDOS reads
// FDCONFIG.SYS instead of CONFIG.SYS when there is one, and any DOS runs the batch file that
// the SHELL line names with /P= instead of AUTOEXEC.BAT.
#pragma once

#include "platform/hook_stack.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// The CONFIG.SYS in force, in the root of the command interpreter's drive.
Text ConfigSysPath();
// The start-up batch file in force: C:\AUTOEXEC.BAT unless the SHELL line names another.
Text AutoexecBatPath();
// Where CONFIG.SYS is read for its SHELL line, in the console hook's stack, which no child uses
// meanwhile.
constexpr platform::HookStackPlace<TextFile> ShellLineSearchPlace = {0};
// "Update your NAME?" and "Error - Cannot create NAME" for the file of path.
Text UpdateQuestion(const Text& path);
Text CannotCreate(const Text& path);
