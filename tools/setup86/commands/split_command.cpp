// setup86 split: a file in parts and the descriptor that the installer joins.
#include <CLI/CLI.hpp>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "common/command_values.h"
#include "layout/file_split.h"

Command AddSplitCommand(CLI::App& setup86) {
    auto file = std::make_shared<std::string>();
    auto size = std::make_shared<int64_t>(0);
    auto out = std::make_shared<std::string>(".");
    auto name = std::make_shared<std::string>();
    CLI::App* split = setup86.add_subcommand(
        "split",
        "splits a file into parts NAME.P01, NAME.P02, ... and the descriptor NAME.SI "
        "that the installer joins");
    AddInputFile(*split, "FILE", *file, "the file to split");
    split
        ->add_option_function<std::string>(
            "--size",
            [size](const std::string& value) { *size = *WholeNumber(value, MaxFreeBytes); },
            "the most bytes of a part")
        ->type_name("BYTES")
        ->required()
        ->check(WholeNumberCheck(1, MaxFreeBytes));
    split->add_option("--out", *out, "the folder for the parts and the descriptor")
        ->type_name("DIR")
        ->capture_default_str();
    split->add_option("--name", *name,
                      "the joined file's DOS name (default: FILE's name in capitals)");
    DescribedIn(*split, "authoring.md");
    return {split, [file, size, out, name] {
                SplitFile(*file, *size, *out, *name);
                return 0;
            }};
}
