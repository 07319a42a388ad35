// setup86 test: scenario folders run and compared with what each expects.
#include <CLI/CLI.hpp>
#include <memory>

#include "commands/command_help.h"
#include "commands/commands.h"
#include "scenario/scenario_test.h"

Command AddTestCommand(CLI::App& setup86) {
    auto arguments = std::make_shared<TestArguments>();
    CLI::App* test = setup86.add_subcommand(
        "test", "runs scenario folders and compares each run with what the scenario expects");
    test->add_option("SCENARIO", arguments->scenarios,
                     "a scenario folder: keys, disks/N, c/, product.toml, options, expected/ "
                     "(see docs/testing.md)")
        ->required()
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    CLI::Option* update =
        test->add_flag("--update", arguments->update,
                       "writes what each run gave as the scenario's expected results");
    test->add_flag("--dosbox", arguments->dosbox,
                   "runs the real INSTALL.EXE in DOSBox (the same screens, files and exit code "
                   "are expected; a scenario with a file dos-skip is skipped)")
        ->excludes(update);
    test->add_option_function<std::string>(
            "--report", [arguments](const std::string& dir) { arguments->reports = dir; },
            "writes each run's report as DIR/NAME.html (with --dosbox: DOSBox's screens beside "
            "the simulated PC's)")
        ->type_name("DIR");
    DescribedIn(*test, "testing.md");
    return {test, [arguments] { return TestScenarios(*arguments); }};
}
