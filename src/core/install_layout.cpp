#include "core/install_layout.h"

// Last in the program's data (the linker script), behind the definition.
[[gnu::section(".layout")]] constinit InstallLayout Layout = EmptyLayout();

namespace {

uint32_t Little32(const uint8_t* bytes) {
    return bytes[0] | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
           static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

const LayoutRecord* LayoutOf(int n, int k) {
    const int count = RecordsInUse(Layout);
    for (int i = 0; i < count; ++i) {
        if ((Layout.Records[i].entry & ~LaidOurArchive) == n && k-- == 0) {
            return &Layout.Records[i];
        }
    }
    return nullptr;
}

uint32_t LayoutSize(const LayoutRecord& record) {
    return Little32(record.size);
}

uint32_t LayoutCrc(const LayoutRecord& record) {
    return Little32(record.crc);
}

bool LaidAsOurArchive(int n) {
    const LayoutRecord* record = LayoutOf(n, 0);
    return record != nullptr && (record->entry & LaidOurArchive) != 0;
}

uint32_t LayoutNeed(uint32_t clusterBytes) {
    if (Layout.DisketteCount == 0) {
        return 0;
    }
    int i = 0;
    while (i < LayoutNeedCount - 1 && (512u << i) < clusterBytes) {
        ++i;
    }
    return Little32(Layout.Needs[i]);
}
