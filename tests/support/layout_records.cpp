/*
 * Fills a layout record from a file's bytes, so that the stored size and CRC-32 agree with them
 * unless a mismatch is asked for.
 */
#include "layout_records.h"

#include <cstring>

#include "archive/crc32.h"

void SetLayoutRecord(LayoutRecord& record, int entry, uint8_t disk, const std::string& bytes,
                     bool wrong) {
    archive::Crc32Table table;
    archive::MakeCrc32Table(table);
    record.entry = static_cast<uint8_t>(entry);
    record.disk = disk;
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Flipping the lowest bit of the CRC guarantees a value different from the computed one, while
    // the size stays right.
    const uint32_t crc = archive::UpdateCrc32(table, 0,
                                              reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<uint16_t>(bytes.size())) ^
                         (wrong ? 1 : 0);
    std::memcpy(record.size, &size, 4);
    std::memcpy(record.crc, &crc, 4);
}
