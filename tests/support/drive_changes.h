// What a run of the installer did to the drives, for checks that hold whatever happened: the
// files below a host directory, and the changes between two such pictures that an installation
// may not make.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "util/counted_string.h"

// Every file and directory below a host directory by its relative path ("<dir>" for a
// directory, else its bytes).
using DriveFiles = std::map<std::string, std::string>;
DriveFiles FilesBelow(const std::filesystem::path& directory);
std::string ReadHostFile(const std::filesystem::path& path);

// The host path below a drive of a target directory, as TARGET/SUB with each name in the form
// DOS stores it; empty for the root, and "?" when the target is on another drive. A target
// without a drive is taken from C:\, where the installer starts.
std::string TargetBelow(const Text& target, char drive);

// What is wrong with the changes from before to after on a drive, one line each: a file or
// directory added, changed or removed that is neither a system file of the root nor the target
// directory, one that leads to it or one below it; a .OLD file that is new or changed but not
// the old system file byte for byte.
std::vector<std::string> ForbiddenChanges(const DriveFiles& before, const DriveFiles& after,
                                          const std::string& target);
