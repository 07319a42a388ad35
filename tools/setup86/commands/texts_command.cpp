// setup86 texts: every text of the installer, its archives and the uninstaller, as a [texts]
// table.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "product/product_texts.h"

Command AddTextsCommand(CLI::App& setup86) {
    auto language = std::make_shared<std::string>();
    CLI::App* texts = setup86.add_subcommand(
        "texts",
        "lists every text of the installer, its archives and the uninstaller with its capacity, "
        "its room and its values, as a [texts] table: the English ones, or a ready set's");
    texts->add_option("--language", *language, "the ready set to list: " + ReadySetNames())
        ->type_name("CODE");
    DescribedIn(*texts, "authoring.md");
    return {texts, [language] {
                TextBlocks blocks;
                if (!language->empty() && !UseReadySet(blocks, *language)) {
                    throw std::runtime_error("no ready set for \"" + *language + "\"; there are " +
                                             ReadySetNames());
                }
                std::cout << "# The texts "
                          << (language->empty() ? "in English" : "of " + *language)
                          << ". Before each: the bytes its field holds (each value and {/blink}\n"
                          << "# take one), the columns of its screen with its values at their "
                             "widest, and its values.\n"
                          << TextsTable(blocks, true, true);
                return 0;
            }};
}
