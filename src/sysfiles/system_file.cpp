#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/path.h"

namespace {

struct DosPath {
    char text[80];
    explicit DosPath(const Text& path) { path.CopyTo(text, sizeof text); }
};

void Check(platform::DosError error) {
    if (error != platform::DosOk) {
        platform::FatalIoError(error);
    }
}

}  // namespace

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
    Check(platform::DosRename(DosPath(path).text, DosPath(oldPath).text));
    OpenTextFile(previous, oldPath);
    Check(CreateTextWriter(writer, path));
    return SystemFileStart::Existing;
}
