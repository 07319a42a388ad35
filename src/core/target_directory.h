// The target directory: asked for, checked, and the entries' directories created.
#pragma once

#include "util/counted_string.h"

// Edits TargetDirectory in the installation header until a path is accepted or Esc is pressed
// (LastExitKey 27).
void AskTargetDirectory();
// True when the path is accepted; a new directory whose parent exists is created on the way.
bool CheckTarget(const Text& path);
// True when the directory of every entry up to usedEntries (the run's UsedEntryCount) has a
// valid name; they have then been created.
bool PrepareDirectories(int usedEntries);
