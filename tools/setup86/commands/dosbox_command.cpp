// setup86 dosbox: the real INSTALL.EXE in DOSBox, with the options of run.
#include <CLI/CLI.hpp>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "common/command_values.h"
#include "dosbox/dosbox_run.h"
#include "run/diskette_images.h"

namespace {

constexpr int64_t MaxTimeout = 24 * 60 * 60;

}  // namespace

Command AddDosboxCommand(CLI::App& setup86) {
    auto options = std::make_shared<RunOptions>();
    auto settings = std::make_shared<DosboxSettings>();
    CLI::App* dosbox = setup86.add_subcommand(
        "dosbox", "runs the real INSTALL.EXE in DOSBox, with the options of run");
    AddRunOptions(*dosbox, *options);
    dosbox->add_flag("--window", settings->window,
                     "shows DOSBox's window instead of running headless");
    dosbox
        ->add_option_function<std::string>(
            "--timeout",
            [settings](const std::string& seconds) {
                settings->timeoutSeconds = static_cast<int>(*WholeNumber(seconds, MaxTimeout));
            },
            "stops DOSBox after this many seconds when the installer has not ended (default: " +
                std::to_string(settings->timeoutSeconds) + ")")
        ->type_name("SECONDS")
        ->check(WholeNumberCheck(1, MaxTimeout));
    DescribedIn(*dosbox, "testing.md");
    return {dosbox, [options, settings] {
                return WithImagesUnpacked(*options, [settings](const RunOptions& unpacked) {
                    return RunInDosbox(unpacked, *settings);
                });
            }};
}
