#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/dos_call.h"
#include "util/path.h"

namespace {

// The temporary file of the update under way, for the exit handler.
struct SystemFileState {
    DosPath temporary;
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
        static_cast<void>(platform::DosDelete(state.temporary.text));
    }
    state = {};
}

// The path with its extension (from the last point on) replaced, as DOS takes it.
DosPath WithExtension(const Text& path, const char* extension) {
    DosPath name(path);
    int end = path.FindLast('.');
    if (end < 0) {
        end = 0;
    }
    for (int i = 0; extension[i] != 0 && end < static_cast<int>(sizeof name.text) - 1; ++i) {
        name.text[end++] = extension[i];
    }
    name.text[end] = 0;
    return name;
}

platform::DosError CreateTemporaryFile(const Text& path, TextWriter& writer) {
    const DosPath temporary = WithExtension(path, ".$$$");
    const platform::DosError error = CreateTextWriter(writer, temporary.text);
    if (error != platform::DosOk) {
        return error;
    }
    state.temporary = temporary;
    state.handle = writer.handle;
    state.open = true;
    state.present = true;
    // One handler for each update, of which a run has at most two.
    platform::AddExitHandler(DeleteTemporaryFile);
    return platform::DosOk;
}

}  // namespace

SystemFileUpdate& StartSystemFile(const Text& path) {
    SystemFileUpdate& update = platform::HookStackTenant(SystemFileUpdatePlace);
    if (!TryOpenTextFile(update.previous, path)) {
        // A file that is there but cannot be read is never replaced by a new one: that would
        // lose the user's lines.
        if (FileExists(path)) {
            update.start = SystemFileStart::Failed;
        } else {
            update.start = CreateTemporaryFile(path, update.writer) == platform::DosOk
                               ? SystemFileStart::New
                               : SystemFileStart::Failed;
        }
        return update;
    }
    CheckDos(CreateTemporaryFile(path, update.writer));
    update.start = SystemFileStart::Existing;
    return update;
}

void FinishSystemFile(const Text& path, SystemFileUpdate& update, bool changed) {
    // Should the close fail, the exit handler's second close of the handle finds it gone.
    CloseTextWriter(update.writer);
    state.open = false;
    const DosPath target(path);
    const DosPath old = WithExtension(path, ".OLD");
    if (update.start == SystemFileStart::Existing) {
        CloseTextFile(update.previous);
        if (!changed) {
            // Should the delete fail, the exit handler tries it once more.
            CheckDos(platform::DosDelete(state.temporary.text));
            state = {};
            return;
        }
        // An earlier old file gives way; there may be none.
        static_cast<void>(platform::DosDelete(old.text));
        CheckDos(platform::DosRename(target.text, old.text));
    }
    const platform::DosError error = platform::DosRename(state.temporary.text, target.text);
    if (error != platform::DosOk) {
        if (update.start == SystemFileStart::Existing) {
            // The previous file goes back to its name.
            static_cast<void>(platform::DosRename(old.text, target.text));
        }
        platform::FatalIoError(error);
    }
    state = {};
}
