// product/: the product file: reading, checking, showing, DOS names and times, definition
// blocks and split descriptors.
//
// A product file: the TOML text an author writes for one product, read into the install
// definition it describes, the host files that go onto the diskettes and their format.
#pragma once

#include <string>

#include "core/install_definition.h"
#include "product/product.h"

// A product file by its name (NAME.toml), as against a program or a raw block.
bool IsProductFile(const std::string& path);
// Reads a product file. What is wrong in it lands in diagnostics with its place; a file that
// cannot be read or parsed gives one error.
Product ReadProduct(const std::string& path);
Product ParseProduct(const std::string& text, const std::string& path);
// A product file without errors; throws std::runtime_error with every error it has.
Product ReadSoundProduct(const std::string& path);
// The definition the product describes: its file table is files in order, the rest of the
// table blank entries of kind archive (as the built-in table has them).
InstallDefinition ProductDefinition(const Product& product);
