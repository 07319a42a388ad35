// Tests and operations on DOS paths. They show nothing and report only through their results.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// The characters a path component may not hold, in their stored order.
extern const CountedString<11> ForbiddenNameChars;

// Where the extension of the path's last component starts (at its point, as DOS takes it), or
// the path's length when it has none.
int ExtensionStart(const Text& path);
// The current directory of a drive (0 = the current drive) in full form, as C:\ or C:\WORK;
// the drive's root for a drive DOS does not know.
Text CurrentDirectoryOf(uint8_t drive);
// The name (cut to 79 characters) is an existing file: not a directory or volume label.
bool FileExists(const Text& name);
// The size of an existing file (DOS function 4Eh); false when there is none.
bool FindFileSize(const Text& name, uint32_t& size);
bool DirectoryExists(const Text& path);
// Completes a drive-relative, root-relative or relative path into drive, colon, backslash and
// directories.
void MakeFullPath(Text& path);
// The drive named at the head of the path can be made current; the current drive and
// directory are left as they were.
bool DriveAccessible(const Text& path);
// Every component after the drive part has at most 11 characters and none forbidden.
bool ValidPathNames(const Text& path);
// Creates the directory and its missing parents; the path is left in full form, up to the
// component that failed after a failure.
void MakeDirectories(Text& path);
// Selects the path's drive and then, when it names more than the drive, its directory; a
// failure of either is a fatal I/O error.
void ChangeToDirectory(const Text& path);
