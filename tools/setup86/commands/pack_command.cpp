// setup86 pack: a folder packed into a self-extracting archive, or an archive listed or tested.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "archive/archive_format.h"
#include "commands/command_help.h"
#include "commands/commands.h"
#include "common/command_values.h"
#include "common/file_bytes.h"
#include "layout/build_folder.h"
#include "pack/archive_packer.h"
#include "pack/folder_archives.h"
#include "product/product_file.h"

namespace {

struct PackArguments {
    std::string folder;
    std::string out;
    std::string list;
    std::string test;
    std::string texts;
    int version = archive::FormatVersion;
};

int Pack(const PackArguments& arguments) {
    const bool looking = !arguments.list.empty() || !arguments.test.empty();
    if (looking == !(arguments.folder.empty() && arguments.out.empty()) ||
        (!looking && (arguments.folder.empty() || arguments.out.empty()))) {
        throw std::runtime_error(
            "give DIR and OUT, or --list ARCHIVE, or --test ARCHIVE (see setup86 pack --help)");
    }
    if (looking) {
        return ListArchive(arguments.list.empty() ? arguments.test : arguments.list,
                           !arguments.test.empty());
    }
    if (Inside(arguments.out, arguments.folder)) {
        throw std::runtime_error(arguments.out + " lies inside " + arguments.folder +
                                 ", which the next pack would pack");
    }
    const std::vector<unsigned char> stub =
        ArchiveStub(arguments.texts.empty() ? EnglishArchiveBlock
                                            : ReadSoundProduct(arguments.texts).texts.archive);
    uint64_t unpacked = 0;
    const std::vector<unsigned char> packed =
        PackFolder(arguments.folder, stub, &unpacked, 0, static_cast<uint8_t>(arguments.version));
    WriteBinaryFile(arguments.out, packed.data(), packed.size());
    std::cout << unpacked << " bytes packed into " << packed.size() << " (" << stub.size()
              << " of them the program)\n";
    return 0;
}

}  // namespace

Command AddPackCommand(CLI::App& setup86) {
    auto arguments = std::make_shared<PackArguments>();
    CLI::App* pack = setup86.add_subcommand(
        "pack",
        "packs the files below DIR into a self-extracting archive for DOS, or lists or "
        "tests one");
    pack->add_option("DIR", arguments->folder, "the folder whose files (8.3 names) are packed")
        ->check(CLI::ExistingDirectory);
    pack->add_option("OUT", arguments->out, "the archive to write (NAME.EXE)");
    auto* list = pack->add_option("--list", arguments->list, "lists the files of this archive")
                     ->check(ExistingFile());
    pack->add_option("--test", arguments->test, "unpacks this archive in memory and checks it")
        ->check(ExistingFile())
        ->excludes(list);
    pack->add_option("--texts", arguments->texts,
                     "a product file whose [texts] the archive speaks (default: English)")
        ->type_name("PRODUCT.toml")
        ->check(ExistingFile());
    pack->add_option("--format-version", arguments->version,
                     "writes the payload in this version of the format (default 3; 2, the layout "
                     "before, which the archive program still reads)")
        ->check(CLI::Range(2, 3));
    DescribedIn(*pack, "shipping.md");
    return {pack, [arguments] { return Pack(*arguments); }};
}
