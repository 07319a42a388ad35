// A file replaced as DOS's own files are: the new text goes to a temporary file beside it (its
// name with the extension $$$); only when that is complete and closed does the previous file
// become the .OLD one and the temporary file take its place. Any end before then deletes the
// temporary file, so the file is always either the previous one or the whole new one.
#pragma once

#include "platform/dos_files.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// The path with the extension of its last component (from its point on) replaced, as DOS takes
// it.
void WithExtension(const Text& path, const char* extension, DosPath& name);
// Creates the temporary file beside path for writer; the DOS error, 0 on success.
[[nodiscard]] platform::DosError CreateReplacement(const Text& path, TextWriter& writer);
// The writer's text is complete: it closes it.
void CloseReplacement(TextWriter& writer);
// The previous file (when existing) kept beside path with the extension OLD and the new text in
// its place. Any failure is fatal and leaves the previous file as path. When the new text says
// nothing that the previous file does not (changed is false), the previous file and its .OLD
// stay as they are and the new text is dropped.
void PutInPlace(const Text& path, bool existing, bool changed);
