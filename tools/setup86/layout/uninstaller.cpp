#include "layout/uninstaller.h"

#include <cstring>
#include <stdexcept>

#include "common/file_bytes.h"
#include "hosttext/dos_name_rules.h"
#include "pack/archive_packer.h"
#include "product/definition_fields.h"
#include "product/marked_blocks.h"
#include "product/split_descriptor.h"
#include "uninstall/uninstall_block.h"

namespace fs = std::filesystem;

namespace {

std::string TrimRight(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

// The file an entry's name gives on the target, and its bytes: a split file's joined ones.
std::pair<std::string, std::vector<unsigned char>> InstalledFile(const ProductEntry& entry) {
    const std::string name = hosttext::UpperDos(TrimRight(entry.name));
    if (!IsDescriptorName(name)) {
        return {name, ReadBinaryFile(entry.source.string())};
    }
    const HostDescriptor descriptor = ReadHostDescriptor(entry.source);
    std::vector<unsigned char> joined;
    for (const std::string& part : descriptor.parts) {
        const std::vector<unsigned char> bytes =
            ReadBinaryFile((entry.source.parent_path() / part).string());
        joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
    return {hosttext::UpperDos(descriptor.joined), joined};
}

}  // namespace

std::vector<ListedFile> InstalledFiles(const Product& product) {
    std::vector<ListedFile> files;
    for (size_t i = 0; i < product.files.size(); ++i) {
        const ProductEntry& entry = product.files[i];
        const int number = static_cast<int>(i) + 1;
        if (entry.kind == KindExecute || TrimRight(entry.name).empty()) {
            continue;
        }
        const auto [name, bytes] = InstalledFile(entry);
        if (entry.kind != KindArchive) {
            files.push_back({number, static_cast<uint32_t>(bytes.size()),
                             Crc32(bytes.data(), bytes.size()), name});
            continue;
        }
        if (!IsOurArchiveProgram(std::string(bytes.begin(), bytes.end()))) {
            continue;  // what another program unpacks is not known
        }
        for (const archive::FileHeader& file : ArchiveFiles(bytes, entry.source.string())) {
            const std::string path = file.directory[0] != 0
                                         ? std::string(file.directory) + "\\" + file.name
                                         : std::string(file.name);
            files.push_back({number, file.size, file.crc, path});
        }
    }
    return files;
}

std::string UninstallList(const std::vector<ListedFile>& files) {
    std::string list = UninstallListSignature;
    PutLittle(list, static_cast<uint32_t>(files.size()), 2);
    for (const ListedFile& file : files) {
        list += static_cast<char>(file.entry);
        PutLittle(list, file.size, 4);
        PutLittle(list, file.crc, 4);
        list += static_cast<char>(file.name.size());
        list += file.name;
    }
    return list;
}

std::vector<unsigned char> MakeUninstaller(const Product& product,
                                           std::vector<unsigned char> program) {
    const size_t at = FindUninstallBlock(program, UninstallerName);
    if (at == std::string::npos) {
        throw std::runtime_error(std::string(UninstallerName) +
                                 " has no uninstaller's block to fill");
    }
    UninstallBlock block;
    std::memcpy(&block, program.data() + at, sizeof block);
    const InstallDefinition& d = product.definition;
    block.Title = d.ProductTitle;
    StoreText(block.ProductId, product.productId);
    const uint8_t colours[] = {d.MainColour, d.BoxColour, d.StatusColour, d.MessageColour,
                               d.HighlightColour};
    std::memcpy(block.Colours, colours, sizeof colours);
    std::memcpy(program.data() + at, &block, sizeof block);
    const size_t textsAt = FindUninstallTexts(program, UninstallerName);
    if (textsAt == std::string::npos) {
        throw std::runtime_error(std::string(UninstallerName) + " has no texts block to fill");
    }
    std::memcpy(program.data() + textsAt, &product.texts.uninstall, sizeof product.texts.uninstall);
    const std::string list = UninstallList(InstalledFiles(product));
    program.insert(program.end(), list.begin(), list.end());
    return program;
}

void AddUninstallerEntry(Product& product, const std::vector<unsigned char>& program,
                         const fs::path& folder) {
    if (!product.uninstaller) {
        return;
    }
    const std::vector<unsigned char> made = MakeUninstaller(product, program);
    const fs::path file = folder / UninstallerName;
    WriteBinaryFile(file.string(), made.data(), made.size());
    ProductEntry entry;
    entry.name = UninstallerName;
    entry.source = file;
    entry.place = entry.namePlace = entry.sourcePlace = product.uninstallPlace;
    product.files.push_back(entry);
}

void MarkUninstaller(const Product& product, InstallLayout& layout) {
    if (!product.uninstaller) {
        return;
    }
    StoreText(layout.ProductId, product.productId);
    layout.UninstallEntry = static_cast<uint8_t>(product.files.size());
}
