// The layout block that build writes beside the definition: the number of diskettes, and for
// each entry (and each part of a split file) the diskette that holds it, its size and CRC-32.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "layout/diskette_layout.h"

// The records the layout needs: one for each laid file of an entry and one more for each split
// file's joined result.
size_t LayoutRecordsNeeded(const DisketteLayout& layout);
// The block of a laid-out product, content giving each laid file's bytes; throws
// std::runtime_error when the product needs more records than the block holds.
InstallLayout MakeLayoutBlock(const DisketteLayout& layout,
                              const std::function<std::string(const LaidFile&)>& content);
// The offset of the layout block in a program file, found by either of its markers as the
// installer reads it whatever they hold; std::string::npos when it has neither (a raw
// definition block, or a program from before the block). Throws when the program holds two
// start markers or the block would run past its end.
size_t FindLayoutBlock(const std::vector<unsigned char>& data, const std::string& name);
// The layout a program or raw block holds; without one (or for a product file) the empty one.
InstallLayout ReadLayoutFile(const std::string& path);
// The block as comment lines for show, "" when it gives no diskettes.
std::string ShowLayout(const InstallLayout& layout);
