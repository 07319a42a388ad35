#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/dos_call.h"
#include "util/path.h"

namespace {

// The temporary file of the update under way, for the exit handler.
struct SystemFileState {
    char temporary[80];
    uint16_t handle;
    bool open;     // the handle is still the writer's
    bool present;  // the file has not taken the system file's place yet
};

constinit SystemFileState state = {};

// At a fatal error (or any other end) before the temporary file has taken its place.
void DeleteTemporaryFile() {
    if (state.open) {
        static_cast<void>(platform::DosClose(state.handle));
    }
    if (state.present) {
        static_cast<void>(platform::DosDelete(state.temporary));
    }
    state = {};
}

Text TemporaryPath(const Text& path) {
    Text temporary = SubText(path, 0, path.FindLast('.'));
    temporary.Append(".$$$");
    return temporary;
}

platform::DosError CreateTemporaryFile(const Text& path, TextWriter& writer) {
    const Text temporary = TemporaryPath(path);
    const platform::DosError error = CreateTextWriter(writer, temporary);
    if (error != platform::DosOk) {
        return error;
    }
    temporary.CopyTo(state.temporary, sizeof state.temporary);
    state.handle = writer.handle;
    state.open = true;
    state.present = true;
    // One handler for each update, of which a run has at most two.
    platform::AddExitHandler(DeleteTemporaryFile);
    return platform::DosOk;
}

}  // namespace

SystemFileStart StartSystemFile(const Text& path, TextFile& previous, TextWriter& writer) {
    if (!TryOpenTextFile(previous, path)) {
        // A file that is there but cannot be read is never replaced by a new one: that would
        // lose the user's lines.
        if (FileExists(path)) {
            return SystemFileStart::Failed;
        }
        return CreateTemporaryFile(path, writer) == platform::DosOk ? SystemFileStart::New
                                                                    : SystemFileStart::Failed;
    }
    CheckDos(CreateTemporaryFile(path, writer));
    return SystemFileStart::Existing;
}

void FinishSystemFile(const Text& path, const Text& oldPath, SystemFileStart start,
                      TextFile& previous, TextWriter& writer) {
    // Should the close fail, the exit handler's second close of the handle finds it gone.
    CloseTextWriter(writer);
    state.open = false;
    if (start == SystemFileStart::Existing) {
        CloseTextFile(previous);
        platform::DosDelete(DosPath(oldPath).text);
        CheckDos(platform::DosRename(DosPath(path).text, DosPath(oldPath).text));
    }
    const platform::DosError error = platform::DosRename(state.temporary, DosPath(path).text);
    if (error != platform::DosOk) {
        if (start == SystemFileStart::Existing) {
            // The previous file goes back to its name.
            platform::DosRename(DosPath(oldPath).text, DosPath(path).text);
        }
        platform::FatalIoError(error);
    }
    state = {};
}
