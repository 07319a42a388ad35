// What the CONFIG.SYS and AUTOEXEC.BAT updates share. The new text is written to a temporary
// file beside the system file (its name with the extension $$$, the .OLD file's likewise); only
// when that is complete and closed does the previous file become the .OLD one and the temporary
// file take its place. A fatal error before then deletes the temporary file, so the system file
// is always either the previous one or the whole new one.
#pragma once

#include "core/installer_texts.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// The files of an update under way, which lie in the console hook's stack (no child runs during
// an update, so they need no room on the stack): the new text is written to writer, and the
// previous file, when there is one (existing), is open in previous.
struct SystemFileUpdate {
    bool existing;
    TextWriter writer;
    TextFile previous;
};

// One update of the file of path, which ends with the attention tone: rewrite copies the
// previous lines into the new text and tells whether it differs. When there is no file and
// none can be created, or the file cannot be read although it is there, nothing is changed and
// an error box names the file; beside a file that is there, a temporary file that cannot be
// created is fatal. A trial writes the new text to the NUL device and shows nothing. True when
// the update changes the file (or would), and in a trial when the file cannot be read or
// created, so that the update says so.
bool RewriteSystemFile(const Text& path, bool trial, bool (*rewrite)(SystemFileUpdate& update));
// An error box of the text that takes value (a file's or directory's name) over the target's
// area, such as "Error - Cannot create C:\CONFIG.SYS".
void ReportSystemFile(TextId id, const Text& value);
