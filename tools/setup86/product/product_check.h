// "setup86 check": what the installer needs of a product and what would surprise its users.
#pragma once

#include <filesystem>

#include "product/product_file.h"

// Adds to the product's diagnostics: every limit of the definition, the host files, and the
// dangers (system files overwritten, a directory climbing out of the target, names the
// installer never joins, macros that go wrong).
void CheckProduct(Product& product);
// Whether the file is a self-extracting archive of ours: a program with our archive's signature
// where its image ends (any version: a damaged or newer one is the archive program's to report).
bool IsOurArchive(const std::filesystem::path& path);
