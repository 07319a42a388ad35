// What the callers of DOS share: a text as the zero-terminated path DOS takes, and the end of
// the program for a file operation whose failure nobody handles.
#pragma once

#include "platform/dos_files.h"
#include "util/counted_string.h"

// At most 79 characters, as DOS takes a path.
struct DosPath {
    char text[80];
    explicit DosPath(const Text& path) { path.CopyTo(text, sizeof text); }
};

// A fatal I/O error unless the call succeeded.
void CheckDos(platform::DosError error);
