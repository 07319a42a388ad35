// The core's global state: where the installer came from and installs to, the command
// interpreter, the title bar and the free space. It starts all zero, so it takes no room in the
// program file.
#pragma once

#include <array>
#include <cstdint>

#include "core/install_definition.h"
#include "util/counted_string.h"

struct CoreStateRecord {
    Text TargetDirectory;
    Text StartDirectory;
    Text ComSpecPath;
    Text TitleLine;
    int32_t FreeBytes = 0;
    CountedString<1> SourceDrive;
    Text SourceRoot;  // the program's own directory: A:\ for a diskette, C:\DOWNLOAD\ otherwise
    bool SourceRemovable = false;  // diskettes are asked for only on a drive that changes them
    bool OverwriteWithoutAsking = false;
    // How many directories the installation made for the target (0) and for each entry's
    // directory (1 to 50): the last ones of its path.
    std::array<uint8_t, FileEntryCount + 1> DirectoriesMade = {};
};
extern constinit CoreStateRecord CoreState;
