// setup86 build: a product's INSTALL.EXE, diskette folders, manifest and images.
#include <CLI/CLI.hpp>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "layout/product_build.h"

Command AddBuildCommand(CLI::App& setup86) {
    auto product = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    CLI::App* build = setup86.add_subcommand(
        "build",
        "builds a product: INSTALL.EXE with its definition, the diskette folders "
        "DIR/disk1..N, DIR/MANIFEST.TXT and the images DIR/DISKn.IMG");
    AddInputFile(*build, "PRODUCT", *product, "the product file (.toml)");
    build->add_option("--out", *out, "the folder to build into (empty, or an earlier build)")
        ->type_name("DIR")
        ->required();
    DescribedIn(*build, "shipping.md");
    return {build, [product, out] { return BuildProduct(*product, *out); }};
}
