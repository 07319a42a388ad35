#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "platform/dos_process.h"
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

// The path with the extension of its last component (from its point on) replaced, as DOS takes
// it.
DosPath WithExtension(const Text& path, const char* extension) {
    Text name = path;
    name.Truncate(ExtensionStart(path));
    name.Append(extension);
    return DosPath(name);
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

SystemFileUpdate& StartSystemFile(const Text& path, bool trial) {
    static_assert(sizeof(SystemFileUpdate) <= platform::HookStackSize);
    SystemFileUpdate& update =
        *reinterpret_cast<SystemFileUpdate*>(platform::HookStackWhileUnhooked());
    update.trial = trial;
    update.start = SystemFileStart::Existing;
    if (!TryOpenTextFile(update.previous, path)) {
        update.start = SystemFileStart::Failed;
        // A file that is there but cannot be read is never replaced by a new one: that would
        // lose the user's lines.
        if (FileExists(path)) {
            return update;
        }
        update.start = SystemFileStart::New;
    }
    const platform::DosError error =
        trial ? CreateTextWriter(update.writer, "NUL") : CreateTemporaryFile(path, update.writer);
    if (update.start == SystemFileStart::Existing) {
        CheckDos(error);
    } else if (error != platform::DosOk) {
        update.start = SystemFileStart::Failed;
    }
    return update;
}

void FinishSystemFile(const Text& path, SystemFileUpdate& update, bool changed) {
    // Should the close fail, the exit handler's second close of the handle finds it gone.
    CloseTextWriter(update.writer);
    state.open = false;
    const bool existing = update.start == SystemFileStart::Existing;
    if (existing) {
        CloseTextFile(update.previous);
    }
    if (update.trial) {
        return;
    }
    const DosPath target(path);
    const DosPath old = WithExtension(path, ".OLD");
    if (existing) {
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
        if (existing) {
            // The previous file goes back to its name.
            static_cast<void>(platform::DosRename(old.text, target.text));
        }
        platform::FatalIoError(error);
    }
    state = {};
}
