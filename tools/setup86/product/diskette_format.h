// The diskette formats a product ships on, as a freshly formatted FAT12 diskette has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a product ships on: diskettes, one folder (which build also zips), or a CD-ROM image.
enum class Medium { Diskettes, Folder, Cdrom };

struct DisketteFormat {
    const char* name;   // as a product file names it: "720K"
    int kilobytes;      // mformat's -f
    int clusterBytes;   // every file takes whole clusters
    int64_t freeBytes;  // the data area of an empty diskette
    int rootEntries;    // the root directory's slots; the volume label takes one
    Medium medium = Medium::Diskettes;
};

// A product file's [diskettes] as it gave them, for show to write back (a program keeps none).
struct DiskettesTable {
    std::string format;  // as the product file names it: "720K", "folder"
    std::string label;
    std::vector<std::string> labels;
    std::string name;
};

// The format of that name, or nullptr.
const DisketteFormat* FindDisketteFormat(const std::string& name);
// "360K, 720K, ..." for messages.
std::string DisketteFormatNames();
// The bytes a file of that size takes on the diskette.
int64_t ClusterBytes(const DisketteFormat& format, int64_t size);
