// Screens as files: the text and attribute files of --screens, and the DOS driver's dumps of
// video memory.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sim/sim_screen.h"

// DIR/NAME.txt (a line for each row, 25 or the taller screen's, code page 437 shown as Unicode)
// and DIR/NAME.attr (as many lines of 80 two-digit hex attributes).
void WriteScreenFiles(const std::filesystem::path& dir, const std::string& name,
                      const sim::Screen& screen);
// Whether a file is one of those: NNN.txt, NNN.attr, final.txt or final.attr.
bool IsScreenFileName(const std::filesystem::path& file);
// Removes an earlier run's screen files from dir, and nothing else.
void ClearScreenFiles(const std::filesystem::path& dir);
// A dump of character and attribute bytes, 80 cells a row: 25 rows, or the more it holds (up
// to 50); a short dump leaves grey blanks.
sim::Screen ReadScreenDump(const std::filesystem::path& dump);
