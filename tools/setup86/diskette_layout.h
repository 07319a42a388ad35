// Where each file of a product goes: the diskettes in table order, INSTALL.EXE first, each
// filled to its format's capacity, a file too big for the room left split into parts with a
// descriptor the installer joins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "product_file.h"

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
};

// The program's name on diskette 1.
constexpr char ProgramName[] = "INSTALL.EXE";

// Lays the product out for a program of programBytes; what cannot be laid out is added to the
// product's diagnostics.
DisketteLayout LayOutDiskettes(Product& product, int64_t programBytes);
// The definition of the laid-out product: split entries name their descriptors, and the free
// space needed is computed unless the product gives it.
InstallDefinition LaidOutDefinition(const Product& product, const DisketteLayout& layout);
// A split file's descriptor: the header line, the joined name, the DOS time stamp, the number
// of parts and the parts' names, CR LF after each.
std::string SplitDescriptor(const std::string& joinedName, int32_t timeStamp,
                            const std::vector<std::string>& parts);
// A descriptor an author made (setup86 split, or by hand): its joined name and its parts, which
// lie beside it; problem says what the installer would refuse in it (empty: nothing).
struct HostDescriptor {
    std::string joined;
    std::vector<std::string> parts;
    std::string problem;
};
HostDescriptor ReadHostDescriptor(const std::filesystem::path& file);
bool IsDescriptorName(const std::string& name);
// The DOS date (high 16 bits) and time (low 16 bits) of a host file's modification time.
int32_t DosTimeStamp(const std::filesystem::path& file);
// The names of a split file's descriptor and parts: STEM.SI, STEM.P01, STEM.P02, ...
std::string DescriptorName(const std::string& joinedName);
std::string PartName(const std::string& joinedName, int part);
