// A product file read, checked and laid out, as check, build and show report it.
#pragma once

#include <string>

#include "product/product_file.h"

#include "layout/diskette_layout.h"
#include "pack/folder_archives.h"

// Reads, checks and lays out a product file for a program of programBytes, its archive folders
// packed into archives and with [uninstall] the uninstaller made there as its last entry,
// reporting to standard error; false when it has errors.
bool ReadCheckedProduct(const std::string& path, int64_t programBytes,
                        const PackedArchives& archives, Product& product, DisketteLayout& layout);
// "1 diskette", "2 diskettes".
std::string CountOf(size_t count, const char* one, const char* more);
// "2 diskettes of 360K", "one folder", "one CD-ROM image".
std::string MediaOf(const DisketteFormat& format, size_t count);
