// Tests and operations on DOS paths. They show nothing and report only through their results.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// The characters a path component may not hold.
extern const CountedString<14> ForbiddenNameChars;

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
// Free bytes of a drive (0 = the current drive) as DOS reports them, held at 2 GB; -1 for a
// drive that does not exist. clusterBytes receives the bytes of its cluster.
int32_t FreeSpaceOf(uint8_t drive, uint32_t& clusterBytes);
// Completes a drive-relative, root-relative or relative path into drive, colon, backslash and
// directories.
void MakeFullPath(Text& path);
// The drive named at the head of the path can be made current; the current drive and
// directory are left as they were.
bool DriveAccessible(const Text& path);
// Every component after the drive part is a DOS name (up to 8 characters, a point and 3) with
// none of the forbidden characters.
bool ValidPathNames(const Text& path);
// Creates the directory and its missing parents; true when it is there, with made the count of
// directories created (the path's last ones). The path is left in full form; after a failure
// it ends with the component that could not be made, and nothing made is left.
[[nodiscard]] bool MakeDirectories(Text& path, uint8_t& made);
// Removes the path's last count directories, the deepest first, as long as DOS removes them:
// only empty ones, none that is a drive's current directory. The path is cut as they go.
void RemoveDirectories(Text& path, uint8_t count);
// Selects the path's drive and then, when it names more than the drive, its directory; a
// failure of either is a fatal I/O error.
void ChangeToDirectory(const Text& path);
