#include "core/installer_state.h"

constinit CountedString<1> SourceDrive;
constinit Text TargetDirectory;
constinit Text StartDirectory;
constinit Text ComSpecPath;
constinit Text TitleLine;
int32_t FreeBytes = 0;
bool OverwriteWithoutAsking = false;
WindowRecord StatusWindow = {0x00, 16, 6, 50, 3};
WindowRecord RestartWindow = {0x00, 25, 15, 30, 3};
