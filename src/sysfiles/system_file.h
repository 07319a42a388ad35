// What the CONFIG.SYS and AUTOEXEC.BAT updates share. The new text is written to a temporary
// file beside the system file (its name with the extension $$$, the .OLD file's likewise);
// only when that is complete and
// closed does the previous file become the .OLD one and the temporary file take its place. A
// fatal error before then deletes the temporary file, so the system file is always either the
// previous one or the whole new one.
#pragma once

#include "util/counted_string.h"
#include "util/text_file.h"

enum class SystemFileStart { Failed, New, Existing };

// The files of an update under way.
struct SystemFileUpdate {
    SystemFileStart start;
    bool trial;  // the new text goes to the NUL device: only whether it differs counts
    TextWriter writer;
    TextFile previous;
};

// Opens the way to write path: start is Existing when the file was there (it is open in
// previous and the temporary file is created in writer); New when there was none (the
// temporary file is created in writer); Failed when there is no file and no temporary file can
// be created, or the file cannot be read although it is there: nothing has been changed then.
// With a file there, a temporary file that cannot be created is fatal. A trial writes to the
// NUL device instead of a temporary file. The files lie in the console hook's stack, which no
// child uses during an update, so they need no room on the stack.
SystemFileUpdate& StartSystemFile(const Text& path, bool trial);
// Closes both files and, unless in a trial, keeps the previous file beside path with the
// extension OLD and puts the new text in its place. Any failure is fatal and leaves the
// previous file as path. When the new text says nothing that the previous file does not
// (changed is false), the previous file and its .OLD stay as they are and the new text is
// dropped.
void FinishSystemFile(const Text& path, SystemFileUpdate& update, bool changed);
