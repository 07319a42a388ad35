// "setup86 check PRODUCT.toml": reports every problem of a product file.
#pragma once

#include <string>

#include "product_file.h"

#include "diskette_layout.h"
#include "folder_archives.h"

// Reads, checks and lays out a product file for a program of programBytes, its archive folders
// packed into archives, reporting to standard error; false when it has errors.
bool ReadCheckedProduct(const std::string& path, int64_t programBytes,
                        const PackedArchives& archives, Product& product, DisketteLayout& layout);
// "1 diskette", "2 diskettes".
std::string CountOf(size_t count, const char* one, const char* more);
int CheckCommand(const std::string& path);
