// setup86: the authors' tool for the installer. Each command is a CLI11 subcommand; main runs
// the one given, once its options have been read and checked, and is the one place that turns
// what a command throws into its message and exit code.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "common/command_errors.h"
#include "common/exit_codes.h"

namespace {

int Run(const Command& command) {
    NameCommand("setup86 " + command.app->get_name());
    try {
        return command.run();
    } catch (const CommandFailure& failure) {
        Notice(failure.what());
        return failure.ExitCode();
    } catch (const std::exception& error) {
        Notice(error.what());
        return ExitUsage;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App setup86{"setup86: builds, checks and tries installers for DOS", "setup86"};
    setup86.set_version_flag("--version", "setup86 " SETUP86_VERSION);
    setup86.require_subcommand(1);
    setup86.footer(
        "Exit codes: the installer's own (0, 210/211 processor/DOS too old, 212 installation "
        "failed, 213 aborted by the user, 255, a DOS error), 200 restart, 201 key "
        "script used up, 202 usage error, 203 (dosbox) DOSBox saw the emulated PC fault; "
        "setup86 test: 1 when a scenario fails. "
        "\"setup86 COMMAND --help\" describes each command; README.md and docs/ are the guides.");
    const std::vector<Command> commands = {
        AddRunCommand(setup86),   AddDosboxCommand(setup86), AddCheckCommand(setup86),
        AddBuildCommand(setup86), AddShowCommand(setup86),   AddSplitCommand(setup86),
        AddPackCommand(setup86),  AddTestCommand(setup86),   AddTextsCommand(setup86)};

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
        NameCommand(name);
        Notice(std::string(error.what()) + " (see " + name + " --help)");
        return ExitUsage;
    }
    for (const Command& command : commands) {
        if (command.app->parsed()) {
            return Run(command);
        }
    }
    return ExitUsage;
}
