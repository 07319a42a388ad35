// setup86 check: every problem of a product file, and what it comes to when there is none.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "common/dos_programs.h"
#include "common/exit_codes.h"
#include "hosttext/cp437.h"
#include "layout/checked_product.h"

namespace {

int CheckProductFile(const std::string& path) {
    Product product;
    DisketteLayout layout;
    std::error_code error;
    const auto programBytes = std::filesystem::file_size(DosProgramPath(ProgramName), error);
    const PackedArchives archives;
    if (!ReadCheckedProduct(path, error ? 0 : static_cast<int64_t>(programBytes), archives, product,
                            layout)) {
        return ExitUsage;
    }
    std::cout << path << ": " << CountOf(product.files.size(), "entry", "entries") << " on "
              << MediaOf(*product.format, layout.diskettes.size()) << ", " << layout.spaceNeeded
              << " bytes needed on the target\n";
    if (product.uninstaller) {
        std::cout << "  with the uninstaller: entry " << product.files.size()
                  << " installs UNINSTAL.EXE, for the product of id \""
                  << hosttext::Cp437ToUtf8(product.productId) << "\"\n";
    }
    return 0;
}

}  // namespace

Command AddCheckCommand(CLI::App& setup86) {
    auto path = std::make_shared<std::string>();
    CLI::App* check = setup86.add_subcommand(
        "check",
        "checks a product file: every limit of the installer, the host files, the "
        "diskette layout and the dangers");
    AddInputFile(*check, "PRODUCT", *path, "the product file (.toml)");
    DescribedIn(*check, "authoring.md");
    return {check, [path] { return CheckProductFile(*path); }};
}
