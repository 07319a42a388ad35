// Layout records as build writes them, for tests that lay out a product by hand.
#pragma once

#include <cstdint>
#include <string>

#include "core/install_layout.h"

// The record of entry's file of bytes on disk; wrong: its CRC-32 one bit off, as of a damaged
// copy.
void SetLayoutRecord(LayoutRecord& record, int entry, uint8_t disk, const std::string& bytes,
                     bool wrong = false);
