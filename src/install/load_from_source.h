// Bringing an entry's file from the source diskette into its directory, under the installation
// header.
#pragma once

#include <cstdint>

void LoadFromSource(int n);
// Changes to entry n's target directory (TargetDirectory + SubdirPath, spaces removed).
void ChangeToEntryDirectory(int n);
