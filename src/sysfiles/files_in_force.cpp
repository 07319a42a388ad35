#include "sysfiles/files_in_force.h"

#include "core/installer_state.h"
#include "platform/dos_process.h"
#include "sysfiles/system_lines.h"
#include "toolkit/key_folding.h"
#include "util/path.h"
#include "util/text.h"
#include "util/text_file.h"

namespace {

// The OEM number of FreeDOS's answer to the version call.
constexpr uint8_t FreeDosOem = 0xFD;

// What the last SHELL= or SHELLHIGH= line of the CONFIG.SYS in force names with /P=, in name
// (empty for none: the usual AUTOEXEC.BAT). The key may stand behind FreeDOS's "12?" (these
// choices only) and "!", and blanks around the = do not count; a remark is no SHELL line.
void ShellBatchName(const Text& config, Text& name) {
    name.Clear();
    TextFile& file = platform::HookStackTenant(ShellLineSearchPlace);
    if (!TryOpenTextFile(file, config)) {
        return;
    }
    while (!AtEndOfText(file)) {
        Text line;
        ReadTextLine(file, line);
        UpperText(line);
        StripBlanks(line);
        int at = 0;
        while (line.At(at) == '?' || line.At(at) == '!' ||
               (line.At(at) >= '0' && line.At(at) <= '9')) {
            ++at;
        }
        if (StartsWith(line, at, "SHELLHIGH=")) {
            at += 4;
        } else if (!StartsWith(line, at, "SHELL=")) {
            continue;
        }
        // DOS takes the last SHELL line; the name ends at the next switch.
        name.Clear();
        for (at += 6; at < line.Length(); ++at) {
            if (StartsWith(line, at, "/P=")) {
                name.Clear();
                for (at += 3; line.At(at) != 0 && line.At(at) != '/'; ++at) {
                    name.Append(line.At(at));
                }
            }
        }
    }
    CloseTextFile(file);
}

}  // namespace

Text ConfigSysPath() {
    Text path;
    uint8_t letter = CoreState.ComSpecPath.At(0);
    if (const uint8_t drive = platform::DosBootDrive()) {
        letter = static_cast<uint8_t>('@' + drive);
    }
    if (letter != 0) {
        path.Append(letter);
    }
    path.Append(":\\FDCONFIG.SYS");
    if (platform::DosGetVersion().oem != FreeDosOem || !FileExists(path)) {
        path.DeleteAt(path.Length() - 12, 2);  // CONFIG.SYS
    }
    return path;
}

TextId AutoexecBatPath(Text& path) {
    const Text config = ConfigSysPath();
    ShellBatchName(config, path);
    if (path.IsEmpty()) {
        path.Append("AUTOEXEC.BAT");
    }
    // At the start every drive's current directory is its root, and the boot drive is current.
    if (path.At(1) != ':') {
        path.InsertAt(0, ':');
        path.InsertAt(0, config.At(0));
    }
    if (path.At(2) != '\\') {
        path.InsertAt(2, '\\');
    }
    // The name is the part of the last component before its point, as DOS takes it.
    const int point = ExtensionStart(path);
    if (path.Length() >= static_cast<int>(sizeof(DosPath::text)) || DirectoryExists(path) ||
        (point != path.Length() &&
         !(path.Length() == point + 4 && StartsWith(path, point, ".BAT")))) {
        return TextId::NoBatchFile;
    }
    const Text& source = CoreState.SourceRoot;
    if (!source.IsEmpty() && StandsAt(path, 0, source, source.Length())) {
        return TextId::InSource;
    }
    // The .OLD and .$$$ files of the two updates are the same when the names are.
    if (point == config.Length() - 4 && StandsAt(path, 0, config, point)) {
        return TextId::SharedBackup;
    }
    return TextId::None;
}

Text UpdateQuestion(const Text& path) {
    return Filled(TextId::UpdateQuestion, SubText(path, path.FindLast('\\') + 1, 255));
}
