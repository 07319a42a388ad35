// The product's file list, which setup86 build puts behind UNINSTAL.EXE's image: "UNILIST1", a
// count of two bytes, and for each file its entry, size and CRC-32 and its path below the
// entry's directory. The program reads it from its own file, as an archive reads its payload.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

struct ListedFile {
    uint8_t entry;  // 1 to 50
    uint32_t size;
    uint32_t crc;
    CountedString<79> name;  // "TABLES.DAT", "DATA\LEVEL1.DAT"
};

struct UninstallListState {
    uint16_t handle;
    uint16_t position;
    uint16_t filled;
    uint16_t left;  // files of the list not read yet
    uint8_t buffer[512];
};
extern constinit UninstallListState UninstallList;

// Opens the list in the program file at path; false when the file holds none. A failure of DOS
// is fatal.
bool OpenUninstallList(const Text& path);
// The next file of the list; false at its end, and when the list is cut short or holds a
// record that setup86 never writes (damaged is then set). The file is closed at the end.
bool NextListedFile(ListedFile& file, bool& damaged);
