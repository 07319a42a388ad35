// The layout block: where setup86 build put each file of the product and what each one is, as
// a second block in the program's initialised data between the markers "INSTLAY1" and
// "INSTLAY2", next to the install definition. A program whose block gives no diskettes (the
// one the build of INSTALL.EXE makes, or one whose definition was patched by hand) installs
// without it: it finds its diskettes by looking, as ever.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// One file as the diskettes hold it: the entry it belongs to (1 to 50), the diskette it lies on
// (0 for a split file's joined result, which lies on none), its size and its CRC-32 (that of the
// zip polynomial), both little-endian. An entry's records follow each other in this order: the
// file in the definition's FileName (a split file's descriptor), then for a split file the
// joined file and its parts in the descriptor's order.
struct LayoutRecord {
    uint8_t entry;
    uint8_t disk;
    uint8_t size[4];
    uint8_t crc[4];
};
static_assert(sizeof(LayoutRecord) == 10);

constexpr int LayoutRecordCount = 72;

struct InstallLayout {
    CountedString<8> StartMarker;
    uint8_t DisketteCount;  // 0: no layout
    uint8_t RecordCount;    // records in use, from the first
    LayoutRecord Records[LayoutRecordCount];
    CountedString<8> EndMarker;
};
static_assert(sizeof(InstallLayout) == 740);

extern InstallLayout Layout;

constexpr InstallLayout EmptyLayout() {
    InstallLayout layout{};
    layout.StartMarker = CountedString<8>("INSTLAY1");
    layout.EndMarker = CountedString<8>("INSTLAY2");
    return layout;
}

// The records in use: none without a layout, never more than the block holds whatever its count
// says. The installer and setup86 read a block through it alike.
constexpr int RecordsInUse(const InstallLayout& layout) {
    return layout.DisketteCount == 0                ? 0
           : layout.RecordCount < LayoutRecordCount ? layout.RecordCount
                                                    : LayoutRecordCount;
}

// Entry n's record at place k (0: its file; for a split file 1: the joined file, 2 on: the
// parts); null when the program carries no layout or none for it.
const LayoutRecord* LayoutOf(int n, int k);
uint32_t LayoutSize(const LayoutRecord& record);
uint32_t LayoutCrc(const LayoutRecord& record);
