// Screens as files: the text and attribute files of --screens, and the DOS driver's dumps of
// video memory.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sim/sim_screen.h"

// DIR/NAME.txt (25 lines, code page 437 shown as Unicode) and DIR/NAME.attr (25 lines of 80
// two-digit hex attributes).
void WriteScreenFiles(const std::filesystem::path& dir, const std::string& name,
                      const sim::Screen& screen);
// Whether a file is one of those: NNN.txt, NNN.attr, final.txt or final.attr.
bool IsScreenFileName(const std::filesystem::path& file);
// Removes an earlier run's screen files from dir, and nothing else.
void ClearScreenFiles(const std::filesystem::path& dir);
// A dump of 80 by 25 character and attribute bytes; a short dump leaves grey blanks.
sim::Screen ReadScreenDump(const std::filesystem::path& dump);
