#include "commands/command_help.h"

#include <CLI/CLI.hpp>

#include "common/command_values.h"

void DescribedIn(CLI::App& command, const char* document) {
    command.footer(std::string("Described in docs/") + document + " of setup86's sources.");
}

void AddInputFile(CLI::App& command, const char* name, std::string& path, const char* what) {
    command.add_option(name, path, what)->type_name("FILE")->required()->check(ExistingFile());
}
