// Host files' times of last change as DOS stores them, in local time, within DOS's years, and
// no later than SOURCE_DATE_EPOCH (seconds since 1970) when that is set, for builds that give
// the same bytes whenever they run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>

// The time, then the date.
std::pair<uint16_t, uint16_t> DosTimeOf(const std::filesystem::path& file);
// The DOS date (high 16 bits) and time (low 16 bits) of a host file's modification time.
int32_t DosTimeStamp(const std::filesystem::path& file);
