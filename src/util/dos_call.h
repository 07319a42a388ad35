// What the callers of DOS share: a text as the zero-terminated path DOS takes, and the end of
// the program for a file operation whose failure nobody handles.
#pragma once

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/counted_string.h"

// A text as the zero-terminated string DOS takes, cut to Size - 1 characters.
template <int Size>
struct DosString {
    char text[Size];
    DosString() = default;
    explicit DosString(const Text& from) { *this = from; }
    DosString& operator=(const Text& from) {
        from.CopyTo(text, Size);
        return *this;
    }
};
// At most 79 characters, as DOS takes a path.
using DosPath = DosString<80>;
// At most 126 characters, as DOS takes a program's command tail.
using DosCommandTail = DosString<127>;

// A fatal I/O error unless the call succeeded. It is always inline, so that the error reports
// the place of the failing call and not one inside a shared check.
[[gnu::always_inline]] inline void CheckDos(platform::DosError error) {
    if (error != platform::DosOk) {
        platform::FatalIoError(error);
    }
}
