// Bringing an entry's file from the source diskette into its directory, under the installation
// header.
#pragma once

#include <cstdint>

extern uint8_t HeaderLength;
extern uint8_t HeaderRoom;

void LoadFromSource(int n);
// Row 3: "Installing <title> from <drive>: to " and the target directory.
void DrawInstallHeader();
// Changes to entry n's target directory (TargetDirectory + SubdirPath, spaces removed).
void ChangeToEntryDirectory(int n);
