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
// joined file and its parts in the descriptor's order. The entry's first record carries
// LaidOurArchive in its entry byte when the entry's file (joined, for a split one) is an archive
// of ours, whose exit code 2 says that the disk is full.
struct LayoutRecord {
    uint8_t entry;
    uint8_t disk;
    uint8_t size[4];
    uint8_t crc[4];
};
static_assert(sizeof(LayoutRecord) == 10);

constexpr int LayoutRecordCount = 72;
constexpr uint8_t LaidOurArchive = 0x80;
// The free space needed is given for clusters of 512 << i bytes, i from 0 (512) to 7 (64 KB).
constexpr int LayoutNeedCount = 8;

struct InstallLayout {
    CountedString<8> StartMarker;
    uint8_t DisketteCount;  // 0: no layout
    uint8_t RecordCount;    // records in use, from the first
    LayoutRecord Records[LayoutRecordCount];
    // The most the target holds at any step of the installation, every file in whole clusters
    // of 512 << i bytes and a cluster for each directory an archive makes; little-endian, 0 when
    // the definition's SpaceNeeded stands (an author's own figure).
    uint8_t Needs[LayoutNeedCount][4];
    CountedString<30> ProductId;  // what tells the same product in another version
    // The entry (1 to 50) that installs the uninstaller; 0: none, and no record of the
    // installation is written or read.
    uint8_t UninstallEntry;
    CountedString<8> EndMarker;
};
static_assert(sizeof(InstallLayout) == 804);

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
// Whether the layout marks entry n's file as an archive of ours.
bool LaidAsOurArchive(int n);
// The free space the installation needs on a target of clusters of clusterBytes (one that is
// no power of two counts as the next one); 0 when the layout does not say.
uint32_t LayoutNeed(uint32_t clusterBytes);
