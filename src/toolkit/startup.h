// The toolkit's start-up and where the program's own file lives.
#pragma once

#include "util/counted_string.h"

struct ProgramStateRecord {
    // The program file's full path, or the current directory with "UNKNOWN.EXE" before DOS 3.
    CountedString<79> ProgramPath;
    // ProgramPath up to and including its last backslash or colon, as A:\ or C:\SETUP\.
    CountedString<67> ProgramDirectory;
};
extern constinit ProgramStateRecord ProgramState;

void LocateProgram();
// Runs once before anything else of the toolkit: the screen's 25 rows, program location,
// keyboard, cursor shapes and mouse.
void ToolkitStartup();
