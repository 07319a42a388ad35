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
// The block as comment lines for show, "" when it gives no diskettes.
std::string ShowLayout(const InstallLayout& layout);
