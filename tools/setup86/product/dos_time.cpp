/*
 * Turns a host file's modification time into the packed time and date words that FAT stores.
 * DosTimeOf caps, converts and packs the time; DosTimeStamp joins the two words into one number.
 */
#include "product/dos_time.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace fs = std::filesystem;

std::pair<uint16_t, uint16_t> DosTimeOf(const fs::path& file) {
    std::time_t when = std::chrono::system_clock::to_time_t(
        std::chrono::file_clock::to_sys(fs::last_write_time(file)));
    // Reproducible builds: no time later than SOURCE_DATE_EPOCH, when it is set.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != 0) {
        char* end = nullptr;
        const long long latest = std::strtoll(epoch, &end, 10);
        if (*end == 0 && latest >= 0) {
            when = std::min<std::time_t>(when, static_cast<std::time_t>(latest));
        }
    }
    std::tm local{};
    localtime_r(&when, &local);
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    // Seconds are kept in units of two: 13:45:30 packs as 13 << 11 | 45 << 5 | 15, which is
    // 0x6DAF.
    return {static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2),
            static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday)};
}

int32_t DosTimeStamp(const fs::path& file) {
    const auto [time, date] = DosTimeOf(file);
    return static_cast<int32_t>(static_cast<uint32_t>(date) << 16 | time);
}
