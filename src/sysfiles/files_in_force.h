// The start-up files that DOS reads on this machine, which the updates change: FreeDOS reads
// FDCONFIG.SYS instead of CONFIG.SYS when there is one, and any DOS runs the batch file that
// the SHELL line names with /P= instead of AUTOEXEC.BAT. Both lie on the drive DOS starts from.
#pragma once

#include "core/installer_texts.h"
#include "platform/hook_stack.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// The CONFIG.SYS in force, in the root of the boot drive: the drive DOS 4.0 and later say they
// started from, before them the command interpreter's.
Text ConfigSysPath();
// The start-up batch file in force, in path: the one the last SHELL line names with /P=, else
// AUTOEXEC.BAT in the boot drive's root. The text that says why it is not to be updated, or
// TextId::None: it is no batch file (a directory, a file of another extension; a device is
// found when the update opens it), it is in the installation's source, or its backup or
// temporary file would be CONFIG.SYS's.
TextId AutoexecBatPath(Text& path);
// Where CONFIG.SYS is read for its SHELL line, in the console hook's stack, which no child uses
// meanwhile.
constexpr platform::HookStackPlace<TextFile> ShellLineSearchPlace = {0};
// "Update your NAME?" for the file of path.
Text UpdateQuestion(const Text& path);
