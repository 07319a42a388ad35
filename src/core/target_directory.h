// The target directory: asked for, checked, and the entries' directories created.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Edits TargetDirectory in the installation header until a path is accepted and the
// directories of the entries up to usedEntries (the run's UsedEntryCount) are made, or Esc is
// pressed (LastExitKey 27). The header then shows the path as it is used.
void AskTargetDirectory(int usedEntries);
// True when the path is accepted: an existing directory (after a question), or a new one with
// valid names on a drive that can be used. Nothing is made.
bool CheckTarget(const Text& path);
// Makes the target and the directory of every entry up to usedEntries; true when they are
// there. Else an error box names the directory that has no valid name or that DOS refused;
// what was made is then counted in CoreState.DirectoriesMade, to be removed.
bool PrepareDirectories(int usedEntries);
// Removes the directories that the installation made for the entries from first on (0: and
// for the target) and left empty; they stay counted.
void RemoveMadeDirectories(int first);
// The target (entry 0) or the directory of entry n below it, spaces removed and without a
// backslash at the end (C:\ gives C:).
Text EntryDirectory(int n);
