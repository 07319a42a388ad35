// Bringing an entry's file from the source diskette into its directory, under the installation
// header.
#pragma once

#include <cstdint>

// Copies entry n's file into its directory; a copy that is missing or cut short afterwards is
// reported in an error box and ends the run as a failed installation (InstallFailed).
void LoadFromSource(int n);
// Changes to entry n's target directory (TargetDirectory + SubdirPath, spaces removed).
void ChangeToEntryDirectory(int n);
