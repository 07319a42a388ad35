// The uninstaller that build puts into the target directory with the product's files:
// UNINSTAL.EXE speaking for the product (its title, id and colours in the uninstaller's block,
// its texts in the product's language)
// with the list of the files each entry leaves in its directory behind its image, appended to
// the product's table as its last entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/install_layout.h"
#include "product/product.h"

constexpr char UninstallerName[] = "UNINSTAL.EXE";

// A file an entry leaves in its directory, as the installer leaves it.
struct ListedFile {
    int entry;  // 1 to 50
    uint32_t size;
    uint32_t crc;      // CRC-32, the zip polynomial
    std::string name;  // code page 437, capitals, relative to the entry's directory
};

// What each entry of the product leaves: a copy entry its file, a split one its joined file,
// an archive of ours each file it unpacks (not the archive, which the installer erases), an
// execute entry and another program's archive nothing.
std::vector<ListedFile> InstalledFiles(const Product& product);
// The list as the uninstaller reads it behind its image.
std::string UninstallList(const std::vector<ListedFile>& files);
// The uninstaller of the product from program (UNINSTAL.EXE as it is built): its block and its
// texts block filled, the list behind it. Throws std::runtime_error when program has no such
// blocks.
std::vector<unsigned char> MakeUninstaller(const Product& product,
                                           std::vector<unsigned char> program);
// With [uninstall]: the uninstaller made from program, written into folder, as the product's
// last entry (a copy into the target directory). Without it the product is left as it is.
void AddUninstallerEntry(Product& product, const std::vector<unsigned char>& program,
                         const std::filesystem::path& folder);
// The layout block's id and the entry that installs UNINSTAL.EXE, which tell the installer to
// write its record; none without the uninstaller.
void MarkUninstaller(const Product& product, InstallLayout& layout);
