// setup86 run: the installer on the simulated PC.
#include <CLI/CLI.hpp>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "run/diskette_images.h"
#include "run/simulated_run.h"

Command AddRunCommand(CLI::App& setup86) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* run = setup86.add_subcommand("run", "runs the installer on the simulated PC");
    AddRunOptions(*run, *options);
    DescribedIn(*run, "testing.md");
    return {run, [options] {
                return WithImagesUnpacked(
                    *options, [](const RunOptions& unpacked) { return RunInstaller(unpacked); });
            }};
}
