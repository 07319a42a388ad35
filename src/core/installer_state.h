// The core's global state: where the installer came from and installs to, the command
// interpreter, the title bar and free space, and the two window records of the core.
#pragma once

#include <cstdint>

#include "toolkit/boxes.h"
#include "util/counted_string.h"

extern CountedString<1> SourceDrive;
extern Text TargetDirectory;
extern Text StartDirectory;
extern Text ComSpecPath;
extern Text TitleLine;
extern int32_t FreeBytes;
extern bool OverwriteWithoutAsking;
// The status box of the installation steps and the restart notice.
extern WindowRecord StatusWindow;
extern WindowRecord RestartWindow;
