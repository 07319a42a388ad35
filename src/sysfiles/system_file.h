// What the CONFIG.SYS and AUTOEXEC.BAT updates share: the previous file is kept under its
// .OLD name and read from there while the new one is written.
#pragma once

#include "util/counted_string.h"
#include "util/text_file.h"

enum class SystemFileStart { Failed, New, Existing };

// Opens the way to write path: Existing when the file was there (it is now renamed to oldPath,
// open in previous, and path is created in writer); New when there was none (path is created in
// writer); Failed when it can be neither opened nor created, or cannot be read although it is
// there: nothing has been changed then. The failures after the rename are fatal.
SystemFileStart StartSystemFile(const Text& path, const Text& oldPath, TextFile& previous,
                                TextWriter& writer);
