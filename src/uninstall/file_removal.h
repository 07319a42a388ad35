// The files and directories an installation made, taken off again: a file only when it is as
// it was installed, a directory only when it is empty.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr int KeptNamesShown = 8;

struct FileRemovalState {
    uint16_t KeptCount;  // files kept because they changed since they were installed
    CountedString<79> KeptNames[KeptNamesShown];
};
extern constinit FileRemovalState FileRemoval;

// The files of the list whose entries the record names as installed; -1 when the list in the
// program file at program is missing or damaged.
int CountListedFiles(const Text& program);
// Removes each listed file of an installed entry that has its listed size and CRC-32, and
// notes each that differs; then the directories below the entries' directories that held
// them, deepest first, when they are empty.
void RemoveListedFiles(const Text& program);
// The directories the installations made, the deepest first, when they are empty.
void RemoveMadeDirectories();
