// Stand-in for UNINSTAL.EXE's own block header until the uninstaller's sources are in this
// tree: the same record, field for field. Delete it for theirs (src/uninstall/uninstall_block.h).
#pragma once

#include <cstdint>

#include "util/counted_string.h"

struct UninstallBlock {
    CountedString<8> StartMarker;  // "INSTUNI1"
    CountedString<30> Title;       // the product's title
    CountedString<30> ProductId;   // as the layout block's
    uint8_t Colours[5];            // main, box, status, message, highlight (the definition's)
    CountedString<8> EndMarker;    // "INSTUNI2"
};
static_assert(sizeof(UninstallBlock) == 85);
