// The proof that a file reached the target whole: its size and CRC-32 against the layout block,
// read back from the target after it was copied or joined.
#pragma once

#include "archive/crc32.h"
#include "core/install_layout.h"
#include "util/counted_string.h"

// What a proof works with; it lies in the hook stack, as no child runs while a file is proved.
struct ProofWork {
    archive::Crc32Table table;
    uint8_t block[2048];
};

// The size and CRC-32 of the file name as the disk holds it; false when it cannot be read.
bool ReadFileCrc(const Text& name, ProofWork& work, uint32_t& size, uint32_t& crc);
// Reads the file name (in the current directory) back and compares it with what record says;
// on a difference shows "Error - NAME is damaged (Disk N)", the disk being the record's or, for
// a joined file, fromDisk, deletes the file (nothing damaged is left on the target) and answers
// false: the installation has failed (InstallFailed).
// True when record is null (no layout).
bool ProvedOnTarget(const Text& name, const LayoutRecord* record, uint8_t fromDisk,
                    const char* area, ProofWork& work);
