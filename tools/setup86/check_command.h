// "setup86 check PRODUCT.toml": reports every problem of a product file.
#pragma once

#include <string>

#include "product_file.h"

#include "diskette_layout.h"

// Reads, checks and lays out a product file for a program of programBytes, reporting to
// standard error; false when it has errors.
bool ReadCheckedProduct(const std::string& path, int64_t programBytes, Product& product,
                        DisketteLayout& layout);
int CheckCommand(const std::string& path);
