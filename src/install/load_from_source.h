// Bringing an entry's file from the source diskette into its directory, under the installation
// header.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Copies entry n's file into its directory; a copy that is missing or cut short afterwards is
// reported in an error box and ends the run as a failed installation (InstallFailed).
void LoadFromSource(int n);
// Whether a copy command brought the source file into the current directory whole: a file of
// its name there, as long as the source. When not, the installation has failed (InstallFailed):
// on a disk with less room than the file, the message line says the disk is full and what came
// of the file is deleted; else an error box "Error - Cannot copy NAME" says so (area as ErrorBox
// takes it).
bool CopiedWhole(const Text& source, const Text& name, const char* area);
// Changes to entry n's target directory (TargetDirectory + SubdirPath, spaces removed).
void ChangeToEntryDirectory(int n);
