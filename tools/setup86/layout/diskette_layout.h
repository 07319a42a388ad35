// layout/: the product laid out: diskettes, split parts, the build's folders, manifest and
// images.
//
// Where each file of a product goes: the diskettes in table order, INSTALL.EXE first, each
// filled to its format's capacity, a file too big for the room left split into parts with a
// descriptor the installer joins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "product/product_file.h"
#include "product/split_descriptor.h"

struct LaidFile {
    std::string name;              // on the diskette's root
    std::filesystem::path source;  // the host file it is taken from; empty for a descriptor
    int64_t offset = 0;            // a part is size bytes of source from offset
    int64_t size = 0;
    std::string content;  // a descriptor's text
    int entry = 0;  // the entry (1 to 50) whose file, descriptor or part it is; 0: INSTALL.EXE
};

struct Diskette {
    std::vector<LaidFile> files;
    int64_t usedBytes = 0;  // in whole clusters
};

struct DisketteLayout {
    std::vector<Diskette> diskettes;
    std::vector<std::string> entryNames;  // each entry's name in the definition
    int64_t spaceNeeded = 0;              // computed, or the product's own
    // Computed for clusters of 512 << i bytes (PeakSpaceNeeded), i below NeedClusterSizes,
    // for the installer to take its target's; empty when the product gives its own.
    std::vector<int64_t> needs;
};

// The program's name on diskette 1.
constexpr char ProgramName[] = "INSTALL.EXE";

// Lays the product out for a program of programBytes; what cannot be laid out is added to the
// product's diagnostics.
DisketteLayout LayOutDiskettes(Product& product, int64_t programBytes);
// The volume label of diskette n (from 1): the product's label and the diskette's number, or its
// own from labels; empty for none.
std::string DisketteLabel(const Product& product, size_t n);
// The definition of the laid-out product: split entries name their descriptors, and the free
// space needed is computed unless the product gives it.
InstallDefinition LaidOutDefinition(const Product& product, const DisketteLayout& layout);
