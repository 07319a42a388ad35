#include "layout/layout_block.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "pack/archive_packer.h"
#include "product/definition_file.h"
#include "product/product_file.h"

namespace {

void PutLittle32(uint8_t* bytes, uint64_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Each entry's laid files in diskette order, with the diskette (from 1) of each.
std::vector<std::vector<std::pair<int, const LaidFile*>>> FilesByEntry(
    const DisketteLayout& layout) {
    std::vector<std::vector<std::pair<int, const LaidFile*>>> byEntry(FileEntryCount + 1);
    for (size_t d = 0; d < layout.diskettes.size(); ++d) {
        for (const LaidFile& file : layout.diskettes[d].files) {
            if (file.entry >= 1 && file.entry <= FileEntryCount) {
                byEntry[file.entry].push_back({static_cast<int>(d) + 1, &file});
            }
        }
    }
    return byEntry;
}

}  // namespace

size_t LayoutRecordsNeeded(const DisketteLayout& layout) {
    size_t records = 0;
    for (const auto& files : FilesByEntry(layout)) {
        records += files.size() + (files.size() > 1 ? 1 : 0);
    }
    return records;
}

InstallLayout MakeLayoutBlock(const DisketteLayout& layout,
                              const std::function<std::string(const LaidFile&)>& content) {
    if (LayoutRecordsNeeded(layout) > LayoutRecordCount) {
        throw std::runtime_error(
            "the product needs " + std::to_string(LayoutRecordsNeeded(layout)) +
            " records in the layout block, which holds " + std::to_string(LayoutRecordCount) +
            " (one for each file and split part, one more for each split "
            "file)");
    }
    InstallLayout block = EmptyLayout();
    block.DisketteCount = static_cast<uint8_t>(layout.diskettes.size());
    const auto put = [&](int entry, int disk, const std::string& bytes) {
        LayoutRecord& record = block.Records[block.RecordCount++];
        record.entry = static_cast<uint8_t>(entry);
        record.disk = static_cast<uint8_t>(disk);
        PutLittle32(record.size, bytes.size());
        PutLittle32(record.crc,
                    Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    };
    const auto byEntry = FilesByEntry(layout);
    for (int n = 1; n <= FileEntryCount; ++n) {
        const auto& files = byEntry[n];
        if (files.empty()) {
            continue;
        }
        put(n, files[0].first, content(*files[0].second));
        if (files.size() > 1) {
            // A split file: what the parts join to, then each part.
            std::string joined;
            for (size_t k = 1; k < files.size(); ++k) {
                joined += content(*files[k].second);
            }
            put(n, 0, joined);
            for (size_t k = 1; k < files.size(); ++k) {
                put(n, files[k].first, content(*files[k].second));
            }
        }
    }
    return block;
}

size_t FindLayoutBlock(const std::vector<unsigned char>& data, const std::string& name) {
    // The installer reads its block where it lies, whatever the markers hold: either marker
    // finds it, so that one damaged (its letters or its count) leaves the block read as the
    // installer reads it. A program without either marker is one from before the block.
    const std::string bytes(data.begin(), data.end());
    const std::string start = "\x08INSTLAY1";
    const std::string end = "\x08INSTLAY2";
    const size_t endOffset = offsetof(InstallLayout, EndMarker);
    size_t at = bytes.find(start);
    if (at != std::string::npos && bytes.find(start, at + 1) != std::string::npos) {
        throw std::runtime_error(name + " holds more than one \"INSTLAY1\" marker");
    }
    if (at == std::string::npos) {
        const size_t endAt = bytes.find(end);
        if (endAt == std::string::npos || endAt < endOffset) {
            return std::string::npos;
        }
        at = endAt - endOffset;
    }
    if (at + sizeof(InstallLayout) > bytes.size()) {
        throw std::runtime_error(name + " holds a damaged layout block: it ends " +
                                 std::to_string(at + sizeof(InstallLayout) - bytes.size()) +
                                 " bytes beyond the file");
    }
    return at;
}

InstallLayout ReadLayoutFile(const std::string& path) {
    InstallLayout layout = EmptyLayout();
    if (IsProductFile(path)) {
        return layout;
    }
    const std::vector<unsigned char> data = ReadBinaryFile(path);
    const size_t at = FindLayoutBlock(data, path);
    if (at != std::string::npos) {
        std::memcpy(&layout, data.data() + at, sizeof layout);
    }
    return layout;
}

std::string ShowLayout(const InstallLayout& layout) {
    if (layout.DisketteCount == 0) {
        return "";
    }
    std::string text =
        "\n# The layout block (written by build): " + std::to_string(layout.DisketteCount) +
        (layout.DisketteCount == 1 ? " diskette" : " diskettes") + "\n";
    for (int i = 0; i < RecordsInUse(layout); ++i) {
        const LayoutRecord& record = layout.Records[i];
        char line[96];
        if (record.disk == 0) {
            std::snprintf(line, sizeof line, "#   entry %2d  joined      %9u bytes  CRC-32 %08X\n",
                          record.entry, LayoutSize(record), LayoutCrc(record));
        } else {
            std::snprintf(line, sizeof line, "#   entry %2d  diskette %d  %9u bytes  CRC-32 %08X\n",
                          record.entry, record.disk, LayoutSize(record), LayoutCrc(record));
        }
        text += line;
    }
    return text;
}
