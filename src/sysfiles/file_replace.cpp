#include "sysfiles/file_replace.h"

#include "platform/machine.h"
#include "util/dos_call.h"
#include "util/path.h"

namespace {

// The temporary file of the replacement under way, for the exit handler.
struct FileReplaceState {
    DosPath temporary;
    uint16_t handle;
    bool open;     // the handle is still the writer's
    bool present;  // the file has not taken the previous file's place yet
};

constinit FileReplaceState state = {};

// At a fatal error (or any other end) before the temporary file has taken its place.
void DeleteTemporaryFile() {
    if (state.open) {
        static_cast<void>(platform::DosClose(state.handle));
    }
    if (state.present) {
        static_cast<void>(platform::DosDelete(state.temporary.text));
    }
    state.open = false;
    state.present = false;
}

}  // namespace

void WithExtension(const Text& path, const char* extension, DosPath& name) {
    Text named = SubText(path, 0, ExtensionStart(path));
    named.Append(extension);
    name = named;
}

platform::DosError CreateReplacement(const Text& path, TextWriter& writer) {
    WithExtension(path, ".$$$", state.temporary);
    const platform::DosError error = CreateTextWriter(writer, state.temporary.text);
    if (error != platform::DosOk) {
        return error;
    }
    state.handle = writer.handle;
    state.open = true;
    state.present = true;
    // One handler for each replacement, of which a run has at most four.
    platform::AddExitHandler(DeleteTemporaryFile);
    return platform::DosOk;
}

void CloseReplacement(TextWriter& writer) {
    // Should the close fail, the exit handler's second close of the handle finds it gone.
    CloseTextWriter(writer);
    state.open = false;
}

void PutInPlace(const Text& path, bool existing, bool changed) {
    const DosPath target(path);
    DosPath old;
    WithExtension(path, ".OLD", old);
    if (existing) {
        if (!changed) {
            // Should the delete fail, the exit handler tries it once more.
            CheckDos(platform::DosDelete(state.temporary.text));
            state.present = false;
            return;
        }
        // An earlier old file gives way, a read-only one too (DOS keeps the attribute through
        // the rename, so the previous file may have made it so); there may be none.
        static_cast<void>(platform::DosSetFileAttributes(old.text, platform::AttrArchive));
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
    state.present = false;
}
