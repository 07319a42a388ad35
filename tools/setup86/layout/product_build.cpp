#include "layout/product_build.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

#include "common/dos_programs.h"
#include "common/exit_codes.h"
#include "common/file_bytes.h"
#include "common/host_program.h"
#include "hosttext/cp437.h"
#include "layout/build_folder.h"
#include "layout/checked_product.h"
#include "layout/layout_block.h"
#include "layout/media_images.h"
#include "layout/uninstaller.h"
#include "pack/archive_packer.h"
#include "product/definition_file.h"

namespace fs = std::filesystem;

namespace {

// The bytes of a laid-out file: the program, a descriptor, or a whole file or part of one.
std::string Content(const LaidFile& file, const std::vector<unsigned char>& program) {
    if (file.name == ProgramName && file.source.empty()) {
        return std::string(program.begin(), program.end());
    }
    if (file.source.empty()) {
        return file.content;
    }
    std::ifstream in(file.source, std::ios::binary);
    std::string bytes(static_cast<size_t>(file.size), '\0');
    in.seekg(file.offset);
    in.read(bytes.data(), file.size);
    if (!in) {
        throw std::runtime_error("cannot read " + file.source.string());
    }
    return bytes;
}

}  // namespace

int BuildProduct(const std::string& productPath, const std::string& outDir) {
    const fs::path programPath = DosProgramPath(ProgramName);
    if (!fs::exists(programPath)) {
        throw std::runtime_error(std::string(ProgramName) + " is not built beside setup86");
    }
    std::vector<unsigned char> program = ReadBinaryFile(programPath.string());
    Product product;
    DisketteLayout layout;
    const PackedArchives archives;
    if (!ReadCheckedProduct(productPath, static_cast<int64_t>(program.size()), archives, product,
                            layout)) {
        return ExitUsage;
    }
    InstallerBlocks blocks;
    blocks.definition = LaidOutDefinition(product, layout);
    blocks.texts = product.texts;
    // INSTALL.EXE itself is in no record, so its bytes may be taken before they are final.
    blocks.layout =
        MakeLayoutBlock(layout, [&](const LaidFile& file) { return Content(file, program); });
    MarkUninstaller(product, blocks.layout);
    PutInstallerBlocks(program, ProgramName, blocks);
    const fs::path out = outDir;
    const Medium medium = product.format->medium;
    BuildFolder built(out, product, BuildOutputs(product, layout.diskettes.size()));
    const auto [productFolder, productImage] = ProductOutputs(product);
    const fs::path& staged = built.Path();
    std::ofstream manifest(staged / "MANIFEST.TXT", std::ios::binary);
    manifest << ManifestMark << fs::path(productPath).filename().string() << ": "
             << MediaOf(*product.format, layout.diskettes.size()) << ", " << layout.spaceNeeded
             << " bytes needed on the target.\r\nEach "
             << (medium == Medium::Diskettes ? "diskette's" : "medium's")
             << " files with their size in bytes and CRC-32.\r\n";
    // Without a change line DOS tells diskettes apart by their serial numbers, so each of a
    // set gets its own, from the build's time as FORMAT takes it.
    const uint32_t firstSerial = static_cast<uint32_t>(std::time(nullptr));
    for (size_t n = 1; n <= layout.diskettes.size(); ++n) {
        const Diskette& diskette = layout.diskettes[n - 1];
        const fs::path folder =
            staged / (medium == Medium::Diskettes ? "disk" + std::to_string(n) : productFolder);
        manifest << "\r\n"
                 << (medium == Medium::Diskettes ? "DISK" + std::to_string(n)
                     : product.name.empty()      ? std::string("PRODUCT")
                                                 : "PRODUCT " + product.name)
                 << "\r\n";
        fs::create_directories(folder);
        std::vector<std::string> images = {"mcopy", "-m", "-i",
                                           (staged / ("DISK" + std::to_string(n) + ".IMG"))};
        for (const LaidFile& file : diskette.files) {
            const std::string bytes = Content(file, program);
            const fs::path target = folder / hosttext::Cp437ToUtf8(file.name);
            char line[64];
            std::snprintf(line, sizeof line, "  %-12s %9zu  %08X\r\n", file.name.c_str(),
                          bytes.size(),
                          static_cast<unsigned>(Crc32(
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
            manifest << line;
            WriteBinaryFile(target.string(), bytes.data(), bytes.size());
            if (!file.source.empty()) {
                fs::last_write_time(target, fs::last_write_time(file.source));
            }
            images.push_back(target.string());
        }
        if (medium == Medium::Folder) {
            WriteZip(folder, staged / productImage);
            continue;
        }
        if (medium == Medium::Cdrom) {
            WriteIso(folder, staged / productImage, product.label);
            continue;
        }
        images.push_back("::/");
        std::vector<std::string> format = {
            "mformat", "-C", "-i", images[3], "-f", std::to_string(product.format->kilobytes)};
        char serial[16];
        std::snprintf(serial, sizeof serial, "%08X",
                      static_cast<unsigned>(firstSerial + static_cast<uint32_t>(n) - 1));
        format.insert(format.end(), {"-N", serial});
        if (const std::string label = DisketteLabel(product, n); !label.empty()) {
            format.insert(format.end(), {"-v", label});
        }
        format.push_back("::");
        RunHostProgram(format, "mtools");
        RunHostProgram(images, "mtools");
    }
    manifest.close();
    if (!manifest) {
        throw std::runtime_error("cannot write " + (staged / "MANIFEST.TXT").string());
    }
    built.PutInPlace();
    std::cout << out.string() << ": " << MediaOf(*product.format, layout.diskettes.size()) << ", "
              << layout.spaceNeeded << " bytes needed on the target\n";
    for (size_t n = 1; n <= layout.diskettes.size(); ++n) {
        if (medium == Medium::Diskettes) {
            std::cout << "  disk" << n << " (DISK" << n << ".IMG):";
        } else {
            std::cout << "  " << productFolder << " (" << productImage << "):";
        }
        for (const LaidFile& file : layout.diskettes[n - 1].files) {
            std::cout << " " << hosttext::Cp437ToUtf8(file.name);
        }
        std::cout << "\n";
    }
    return 0;
}
