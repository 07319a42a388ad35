// setup86 show: the definition in a program (or raw block) as a product file.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "layout/layout_block.h"
#include "product/definition_file.h"
#include "product/product_show.h"
#include "product/product_texts.h"

Command AddShowCommand(CLI::App& setup86) {
    auto path = std::make_shared<std::string>();
    CLI::App* show = setup86.add_subcommand(
        "show", "prints the definition in a program (or raw block) as a product file");
    AddInputFile(*show, "PROGRAM", *path, "an INSTALL.EXE, or a raw definition block");
    DescribedIn(*show, "authoring.md");
    return {
        show, [path] {
            // Only a product file gives the archives' texts, and only a program a layout.
            const InstallerBlocks blocks = ReadDefinitionFile(*path);
            std::cout << ShowProduct(
                             blocks.definition, blocks.diskettes ? &*blocks.diskettes : nullptr,
                             {blocks.productId, blocks.uninstaller, blocks.layout.UninstallEntry})
                      << TextsTable(blocks.texts, false, true) << ShowLayout(blocks.layout);
            return 0;
        }};
}
