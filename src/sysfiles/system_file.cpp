#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "util/dos_call.h"
#include "util/path.h"

SystemFileStart StartSystemFile(const Text& path, const Text& oldPath, TextFile& previous,
                                TextWriter& writer) {
    if (!TryOpenTextFile(previous, path)) {
        // A file that is there but cannot be read is never replaced by a new one: that would
        // lose the user's lines.
        if (FileExists(path)) {
            return SystemFileStart::Failed;
        }
        return CreateTextWriter(writer, path) == platform::DosOk ? SystemFileStart::New
                                                                 : SystemFileStart::Failed;
    }
    CloseTextFile(previous);
    platform::DosDelete(DosPath(oldPath).text);
    CheckDos(platform::DosRename(DosPath(path).text, DosPath(oldPath).text));
    OpenTextFile(previous, oldPath);
    CheckDos(CreateTextWriter(writer, path));
    return SystemFileStart::Existing;
}
