#include "product/definition_file.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "common/file_bytes.h"
#include "product/marked_blocks.h"
#include "product/product_file.h"

InstallerBlocks ReadDefinitionFile(const std::string& path) {
    if (IsProductFile(path)) {
        const Product product = ReadSoundProduct(path);
        InstallerBlocks blocks;
        blocks.definition = ProductDefinition(product);
        blocks.texts = product.texts;
        blocks.diskettes =
            DiskettesTable{product.format->name, product.label, product.labels, product.name};
        return blocks;
    }
    return ProgramBlocks(ReadBinaryFile(path), path);
}

namespace {

// A program built before the needs and the archive marks (its end marker follows its records)
// or before the uninstaller (it follows the needs) runs as it did: without them, the
// definition's space needed and no archive taken as ours in the first, no record written in
// either. False for any other program.
bool ReadOldLayout(const std::vector<unsigned char>& data, InstallLayout& layout) {
    const std::string bytes(data.begin(), data.end());
    const std::string end = "\x08" + std::string(LayoutMarkers.end);
    const size_t old = bytes.find("\x08" + std::string(LayoutMarkers.start));
    if (old == std::string::npos) {
        return false;
    }
    for (const size_t size : {offsetof(InstallLayout, Needs), offsetof(InstallLayout, ProductId)}) {
        if (bytes.compare(old + size, end.size(), end) == 0) {
            std::memcpy(static_cast<void*>(&layout), data.data() + old, size);
            if (size == offsetof(InstallLayout, Needs)) {
                for (LayoutRecord& record : layout.Records) {
                    record.entry &= ~LaidOurArchive;
                }
            }
            return true;
        }
    }
    return false;
}

}  // namespace

InstallerBlocks ProgramBlocks(const std::vector<unsigned char>& data, const std::string& name) {
    InstallerBlocks blocks;
    std::memcpy(&blocks.definition, data.data() + FindDefinitionBlock(data, name),
                sizeof blocks.definition);
    if (!ReadOldLayout(data, blocks.layout)) {
        if (const size_t at = FindLayoutBlock(data, name); at != std::string::npos) {
            std::memcpy(&blocks.layout, data.data() + at, sizeof blocks.layout);
        }
    }
    if (const size_t at = FindInstallerTexts(data, name); at != std::string::npos) {
        std::memcpy(&blocks.texts.installer, data.data() + at, sizeof blocks.texts.installer);
    }
    return blocks;
}

void PutInstallerBlocks(std::vector<unsigned char>& program, const std::string& name,
                        const InstallerBlocks& blocks) {
    std::memcpy(program.data() + FindDefinitionBlock(program, name), &blocks.definition,
                sizeof blocks.definition);
    const size_t textsAt = FindInstallerTexts(program, name);
    if (textsAt == std::string::npos) {
        throw std::runtime_error(name + " has no texts block to fill");
    }
    std::memcpy(program.data() + textsAt, &blocks.texts.installer, sizeof blocks.texts.installer);
    const size_t layoutAt = FindLayoutBlock(program, name);
    if (layoutAt == std::string::npos) {
        throw std::runtime_error(name + " has no layout block to fill");
    }
    std::memcpy(program.data() + layoutAt, &blocks.layout, sizeof blocks.layout);
}
