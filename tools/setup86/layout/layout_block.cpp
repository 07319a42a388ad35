#include "layout/layout_block.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "layout/space_needed.h"
#include "pack/archive_packer.h"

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
    static_assert(NeedClusterSizes == LayoutNeedCount);
    for (size_t i = 0; i < layout.needs.size(); ++i) {
        // The installer compares it with DOS's free space, which it holds below 2 GB.
        PutLittle32(block.Needs[i], std::min<int64_t>(layout.needs[i], 0x7FFFFFFF));
    }
    const auto put = [&](int entry, int disk, const std::string& bytes) -> LayoutRecord& {
        LayoutRecord& record = block.Records[block.RecordCount++];
        record.entry = static_cast<uint8_t>(entry);
        record.disk = static_cast<uint8_t>(disk);
        PutLittle32(record.size, bytes.size());
        PutLittle32(record.crc,
                    Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        return record;
    };
    const auto byEntry = FilesByEntry(layout);
    for (int n = 1; n <= FileEntryCount; ++n) {
        const auto& files = byEntry[n];
        if (files.empty()) {
            continue;
        }
        LayoutRecord& first = put(n, files[0].first, content(*files[0].second));
        std::string installed = content(*files[0].second);
        if (files.size() > 1) {
            // A split file: what the parts join to, then each part.
            installed.clear();
            for (size_t k = 1; k < files.size(); ++k) {
                installed += content(*files[k].second);
            }
            put(n, 0, installed);
            for (size_t k = 1; k < files.size(); ++k) {
                put(n, files[k].first, content(*files[k].second));
            }
        }
        if (IsOurArchiveProgram(installed)) {
            first.entry |= LaidOurArchive;
        }
    }
    return block;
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
        const int entry = record.entry & ~LaidOurArchive;
        char line[112];
        if (record.disk == 0) {
            std::snprintf(line, sizeof line, "#   entry %2d  joined      %9u bytes  CRC-32 %08X",
                          entry, LayoutSize(record), LayoutCrc(record));
        } else {
            std::snprintf(line, sizeof line, "#   entry %2d  diskette %d  %9u bytes  CRC-32 %08X",
                          entry, record.disk, LayoutSize(record), LayoutCrc(record));
        }
        text += line;
        text += (record.entry & LaidOurArchive) != 0 ? "  an archive of ours\n" : "\n";
    }
    if (layout.UninstallEntry != 0) {
        text += "# entry " + std::to_string(layout.UninstallEntry) +
                " installs UNINSTAL.EXE: the installer writes the record UNINSTAL.REC beside it\n";
    }
    std::string needs;
    for (int i = 0; i < LayoutNeedCount; ++i) {
        uint32_t need = 0;
        for (int k = 3; k >= 0; --k) {
            need = need << 8 | layout.Needs[i][k];
        }
        needs += (i == 0 ? "" : ", ") + std::to_string(need);
    }
    text += needs == "0, 0, 0, 0, 0, 0, 0, 0"
                ? "# needed on the target: space_needed, on clusters of any size\n"
                : "# needed on the target on clusters of 512 bytes to 64 KB: " + needs + "\n";
    return text;
}
