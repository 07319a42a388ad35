// Host files against the largest file DOS keeps: its FAT16 disks hold none of 2 GB or more, and
// the installer and the archives count a file's bytes below that.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The size of the largest file DOS keeps, plus one.
constexpr uintmax_t DosFileLimit = uintmax_t{1} << 31;
// What is wrong with the size of the host file for DOS, "" when nothing: its size is looked up,
// the file never read.
std::string DosFileSizeProblem(const std::filesystem::path& file);
