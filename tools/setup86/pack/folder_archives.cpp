#include "pack/folder_archives.h"

#include <string>

#include "common/dos_programs.h"
#include "pack/archive_packer.h"
#include "platform/sim/cp437.h"
#include "product/definition_file.h"

namespace fs = std::filesystem;

PackedArchives::PackedArchives() : folder_("archives") {}

void PackFolderSources(Product& product, const PackedArchives& archives) {
    std::vector<unsigned char> stub;
    for (ProductEntry& entry : product.files) {
        if (entry.kind != KindArchive || !fs::is_directory(entry.source)) {
            continue;
        }
        try {
            if (stub.empty()) {
                stub = ReadBinaryFile(DosProgramPath("SFX.EXE").string());
            }
            uint64_t unpacked = 0;
            const std::vector<unsigned char> packed = PackFolder(entry.source, stub, &unpacked);
            const fs::path archive =
                archives.Folder() / (std::to_string(&entry - product.files.data()) + "-" +
                                     sim::Cp437ToUtf8(entry.name));
            WriteBinaryFile(archive.string(), packed.data(), packed.size());
            entry.packedFrom = entry.source;
            entry.source = archive;
        } catch (const std::exception& error) {
            product.diagnostics.push_back({entry.sourcePlace, true, error.what()});
        }
    }
}
