// What the CONFIG.SYS and AUTOEXEC.BAT updates share. The new text replaces the system file as
// file_replace.h does it, so the system file is always either the previous one or the whole
// new one.
#pragma once

#include "core/install_definition.h"
#include "core/installer_texts.h"
#include "platform/hook_stack.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// The files of an update under way, which lie in the console hook's stack (no child runs during
// an update, so they need no room on the stack): the new text is written to writer, and the
// previous file, when there is one (existing), is open in previous.
struct SystemFileUpdate {
    bool existing;
    bool changed;  // the new text says something that the previous file does not
    TextWriter writer;
    TextFile previous;
};
constexpr platform::HookStackPlace<SystemFileUpdate> SystemFileUpdatePlace = {0};

// One update of the file of path (which stays until the update is made). rewrite copies the
// previous lines into the new text, sets changed when it differs and tells whether the update
// is to be made (it changes the file, or there is something to tell once it is made). With a
// note, a trial writes the new text to the NUL device first, and only an update to be made is
// offered below the note and made on Yes; without one it is made at once. Made, the new text
// takes the file's place when it changed it, the previous file kept beside it with the
// extension OLD, the attention tone sounds, and done runs. When there is no file and none can
// be created, or the file cannot be read although it is there, nothing changes and an error box
// names the file (after the question), as for a device (at once); beside a file that is there, a
// temporary file that cannot be created is fatal.
void UpdateSystemFile(const Text& path, bool (*rewrite)(SystemFileUpdate& update),
                      const MessageLines* note, uint8_t list, void (*done)());
// An error box of the text that takes value (a file's or directory's name) over the target's
// area, such as "Error - Cannot create C:\CONFIG.SYS".
void ReportSystemFile(TextId id, const Text& value);
