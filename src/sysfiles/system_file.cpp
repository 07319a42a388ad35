#include "sysfiles/system_file.h"

#include "platform/dos_files.h"
#include "sysfiles/file_replace.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/offer_with_note.h"
#include "toolkit/dialogs.h"
#include "toolkit/tones.h"
#include "util/dos_call.h"
#include "util/path.h"

namespace {

// The update under way: what makes it once the question is answered.
struct SystemFileState {
    const Text* target;  // the file's path
    bool (*rewrite)(SystemFileUpdate& update);
    void (*done)();
};

constinit SystemFileState state = {};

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
        error =
            trial ? CreateTextWriter(update.writer, "NUL") : CreateReplacement(path, update.writer);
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
    const bool made = state.rewrite(update);
    CloseReplacement(update.writer);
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
    if (Rewrite(false)) {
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
