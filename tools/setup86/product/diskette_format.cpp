#include "product/diskette_format.h"

#include <cstdint>

namespace {

// As mformat makes them (mdir's free bytes and minfo's root slots of an empty diskette).
constexpr DisketteFormat Formats[] = {
    {"360K", 360, 1024, 362496, 112},
    {"720K", 720, 1024, 730112, 112},
    {"1.2M", 1200, 512, 1213952, 224},
    {"1.44M", 1440, 512, 1457664, 224},
    {"2.88M", 2880, 1024, 2931712, 240},
    // One medium of no set size: everything on it, nothing split.
    {"folder", 0, 512, INT64_MAX / 4, INT32_MAX, Medium::Folder},
    {"cdrom", 0, 2048, INT64_MAX / 4, INT32_MAX, Medium::Cdrom},
};

}  // namespace

const DisketteFormat* FindDisketteFormat(const std::string& name) {
    for (const DisketteFormat& format : Formats) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

std::string DisketteFormatNames() {
    std::string names;
    for (const DisketteFormat& format : Formats) {
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    }
    return names;
}

int64_t ClusterBytes(const DisketteFormat& format, int64_t size) {
    return (size + format.clusterBytes - 1) / format.clusterBytes * format.clusterBytes;
}
