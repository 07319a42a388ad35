#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/machine.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/offer_with_note.h"
#include "toolkit/dialogs.h"
#include "toolkit/tones.h"
#include "util/dos_call.h"
#include "util/path.h"

namespace {

// The update under way: what makes it once the question is answered, and for the exit handler
// its temporary file.
struct SystemFileState {
    DosPath temporary;
    const Text* target;  // the file's path
    bool (*rewrite)(SystemFileUpdate& update);
    void (*done)();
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
    state.open = false;
    state.present = false;
}

// The path with the extension of its last component (from its point on) replaced, as DOS takes
// it.
void WithExtension(const Text& path, const char* extension, DosPath& name) {
    Text named = SubText(path, 0, ExtensionStart(path));
    named.Append(extension);
    name = named;
}

platform::DosError CreateTemporaryFile(const Text& path, TextWriter& writer) {
    WithExtension(path, ".$$$", state.temporary);
    const platform::DosError error = CreateTextWriter(writer, state.temporary.text);
    if (error != platform::DosOk) {
        return error;
    }
    state.handle = writer.handle;
    state.open = true;
    state.present = true;
    // One handler for each update, of which a run has at most two.
    platform::AddExitHandler(DeleteTemporaryFile);
    return platform::DosOk;
}

// The previous file kept beside path with the extension OLD and the new text in its place. Any
// failure is fatal and leaves the previous file as path. When the new text says nothing that
// the previous file does not (changed is false), the previous file and its .OLD stay as they
// are and the new text is dropped.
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

// The new text of the update under way: in a trial to the NUL device, else to the temporary
// file, which then takes the file's place. True when the update is to be made, and in a trial
// also when the file cannot be read or created, so that the update says so.
bool Rewrite(bool trial) {
    const Text& path = *state.target;
    SystemFileUpdate& update = platform::HookStackTenant(SystemFileUpdatePlace);
    const bool existing = TryOpenTextFile(update.previous, path);
    update.existing = existing;
    if (existing && platform::DosIsDevice(update.previous.handle)) {
        // Whatever it would read or be given, a device is no file to update.
        CloseTextFile(update.previous);
        ReportSystemFile(TextId::NoBatchFile, path);
        return false;
    }
    // A file that is there but cannot be read is never replaced by a new one: that would lose
    // the user's lines.
    platform::DosError error = platform::DosAccessDenied;
    if (existing || !FileExists(path)) {
        error = trial ? CreateTextWriter(update.writer, "NUL")
                      : CreateTemporaryFile(path, update.writer);
        // Beside a file that is there, a temporary file that cannot be created is fatal.
        if (existing) {
            CheckDos(error);
        }
    }
    if (error != platform::DosOk) {
        // A trial offers the update, which then says what fails.
        if (!trial) {
            ReportSystemFile(TextId::CannotCreate, path);
        }
        return trial;
    }
    update.changed = false;
    update.trial = trial;
    const bool made = state.rewrite(update);
    // Should the close fail, the exit handler's second close of the handle finds it gone.
    CloseTextWriter(update.writer);
    state.open = false;
    if (existing) {
        CloseTextFile(update.previous);
    }
    if (!trial) {
        PutInPlace(path, existing, update.changed);
        Beep(BeepAttention);
    }
    return made;
}

// The answer Yes, or an update made without a question.
void MakeUpdate() {
    if (Rewrite(false) && state.done != nullptr) {
        state.done();
    }
}

}  // namespace

// Apart, so that its message is not on the stack while the lines are copied.
[[gnu::noinline]] void ReportSystemFile(TextId id, const Text& value) {
    ErrorBox(Filled(id, value), "TARGET");
}

void UpdateSystemFile(const Text& path, bool (*rewrite)(SystemFileUpdate& update),
                      const MessageLines* note, uint8_t list, void (*done)()) {
    state.target = &path;
    state.rewrite = rewrite;
    state.done = done;
    if (note == nullptr) {
        MakeUpdate();
    } else if (Rewrite(true)) {
        OfferWithNote(*note, list, UpdateQuestion(path), MakeUpdate);
    }
}
