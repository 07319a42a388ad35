// setup86: the authors' tool for the installer. Each command is a CLI11 subcommand; main runs
// the one given, once its options have been read and checked.
#include <CLI/CLI.hpp>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "command_values.h"
#include "core/install_definition.h"
#include "definition_file.h"
#include "dosbox_command.h"
#include "exit_codes.h"
#include "pack_command.h"
#include "run_command.h"

namespace {

struct Command {
    CLI::App* app;
    std::function<int()> run;
};

int MakeDefinition(const std::string& textPath, const std::string& outPath,
                   const std::string& into) {
    try {
        InstallDefinition definition = Definition;
        const std::vector<unsigned char> text = ReadBinaryFile(textPath);
        ApplyDefinitionText(definition, std::string(text.begin(), text.end()), textPath);
        if (!into.empty()) {
            std::vector<unsigned char> program = ReadBinaryFile(into);
            const size_t at = FindDefinitionBlock(program, into);
            std::memcpy(program.data() + at, &definition, sizeof definition);
            WriteBinaryFile(outPath, program.data(), program.size());
            return 0;
        }
        WriteBinaryFile(outPath, &definition, sizeof definition);
    } catch (const std::exception& error) {
        std::cerr << "setup86 definition: " << error.what() << "\n";
        return ExitUsage;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App setup86{"setup86: builds, checks and tries installers for DOS", "setup86"};
    setup86.set_version_flag("--version", "setup86 " SETUP86_VERSION);
    setup86.require_subcommand(1);
    setup86.footer(
        "Exit codes: the installer's own (0, 255, a DOS error), 200 restart, 201 key "
        "script used up, 202 usage error. \"setup86 COMMAND --help\" describes each "
        "command.");
    std::vector<Command> commands;

    auto runOptions = std::make_shared<RunOptions>();
    CLI::App* run = setup86.add_subcommand("run", "runs the installer on the simulated PC");
    AddRunOptions(*run, *runOptions);
    commands.push_back({run, [runOptions] { return RunInstaller(*runOptions); }});

    auto dosboxOptions = std::make_shared<RunOptions>();
    auto window = std::make_shared<bool>(false);
    CLI::App* dosbox = setup86.add_subcommand(
        "dosbox", "runs the real INSTALL.EXE in DOSBox, with the options of run");
    AddRunOptions(*dosbox, *dosboxOptions);
    dosbox->add_flag("--window", *window, "shows DOSBox's window instead of running headless");
    commands.push_back(
        {dosbox, [dosboxOptions, window] { return RunInDosbox(*dosboxOptions, *window); }});

    auto text = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    auto into = std::make_shared<std::string>();
    CLI::App* definition = setup86.add_subcommand(
        "definition", "writes a definition block: the built-in one with the fields of TEXT");
    definition->add_option("TEXT", *text, "\"Field = value\" lines")
        ->required()
        ->check(ExistingFile());
    definition->add_option("OUT", *out, "the block (or program, with --into) to write")->required();
    definition
        ->add_option("--into", *into,
                     "OUT is a copy of this program (INSTALL.EXE) holding the block")
        ->check(ExistingFile());
    commands.push_back(
        {definition, [text, out, into] { return MakeDefinition(*text, *out, *into); }});

    auto pack = std::make_shared<PackArguments>();
    CLI::App* packing = setup86.add_subcommand(
        "pack",
        "packs the files below DIR into a self-extracting archive for DOS, or lists or "
        "tests one");
    packing->add_option("DIR", pack->folder, "the folder whose files (8.3 names) are packed")
        ->check(CLI::ExistingDirectory);
    packing->add_option("OUT", pack->out, "the archive to write (NAME.EXE)");
    auto* list = packing->add_option("--list", pack->list, "lists the files of this archive")
                     ->check(ExistingFile());
    packing->add_option("--test", pack->test, "unpacks this archive in memory and checks it")
        ->check(ExistingFile())
        ->excludes(list);
    commands.push_back({packing, [pack] { return PackCommand(*pack); }});

    if (argc == 1) {
        std::cerr << setup86.help();
        return ExitUsage;
    }
    try {
        setup86.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return setup86.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return setup86.exit(version);
    } catch (const CLI::ParseError& error) {
        // A usage error names the option; the whole usage text is one --help away.
        std::string name = "setup86";
        for (const Command& command : commands) {
            if (command.app->parsed()) {
                name += " " + command.app->get_name();
            }
        }
        std::cerr << name << ": " << error.what() << " (see " << name << " --help)\n";
        return ExitUsage;
    }
    for (const Command& command : commands) {
        if (command.app->parsed()) {
            return command.run();
        }
    }
    return ExitUsage;
}
