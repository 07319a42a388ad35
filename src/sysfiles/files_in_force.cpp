#include "sysfiles/files_in_force.h"

#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "platform/dos_process.h"
#include "sysfiles/system_lines.h"
#include "toolkit/key_folding.h"
#include "util/path.h"
#include "util/text.h"
#include "util/text_file.h"

namespace {

// The OEM number of FreeDOS's answer to the version call.
constexpr uint8_t FreeDosOem = 0xFD;

// The root of the command interpreter's drive: "X:\".
Text BootRoot() {
    Text root = SubText(CoreState.ComSpecPath, 0, 1);
    root.Append(":\\");
    return root;
}

// What the questions and messages name a system file by.
Text FileNameOf(const Text& path) {
    return SubText(path, path.FindLast('\\') + 1, 255);
}

}  // namespace

Text ConfigSysPath() {
    Text path = BootRoot();
    path.Append("FDCONFIG.SYS");
    if (platform::DosGetVersion().oem != FreeDosOem || !FileExists(path)) {
        path.DeleteAt(path.Length() - 12, 2);  // CONFIG.SYS
    }
    return path;
}

Text AutoexecBatPath() {
    Text path = "C:\\AUTOEXEC.BAT";
    TextFile& file = platform::HookStackTenant(ShellLineSearchPlace);
    if (!TryOpenTextFile(file, ConfigSysPath())) {
        return path;
    }
    while (!AtEndOfText(file)) {
        Text line;
        ReadTextLine(file, line);
        UpperText(line);
        // A line of SHELL= or SHELLHIGH=, also behind FreeDOS's "12?" (these choices only) or
        // "!", that names the batch file with /P=.
        for (int i = 0; Contains(line, "SHELL") && i < line.Length(); ++i) {
            if (StartsWith(line, i, "/P=")) {
                int end = i + 3;
                while (line.At(end) > Blank && line.At(end) != '/') {
                    ++end;
                }
                path = line.At(i + 4) == ':' ? Text() : BootRoot();
                path.AppendBytes(line.chars + i + 3, end - i - 3);
                CloseTextFile(file);
                return path;
            }
        }
    }
    CloseTextFile(file);
    return path;
}

Text UpdateQuestion(const Text& path) {
    return Filled(TextId::UpdateQuestion, FileNameOf(path));
}

Text CannotCreate(const Text& path) {
    return Filled(TextId::CannotCreate, FileNameOf(path));
}
