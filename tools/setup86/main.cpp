// setup86: the authors' tool for the installer. Each command is a CLI11 subcommand; main runs
// the one given, once its options have been read and checked.
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "build_command.h"
#include "check_command.h"
#include "command_values.h"
#include "definition_file.h"
#include "diskette_images.h"
#include "dosbox_command.h"
#include "exit_codes.h"
#include "layout_block.h"
#include "pack_command.h"
#include "product_show.h"
#include "run_command.h"
#include "test_command.h"
#include "split_command.h"

namespace {

constexpr int64_t MaxTimeout = 24 * 60 * 60;

struct Command {
    CLI::App* app;
    std::function<int()> run;
};

// A command's one input file, which must exist.
void AddInputFile(CLI::App& command, const char* name, std::string& path, const char* what) {
    command.add_option(name, path, what)->type_name("FILE")->required()->check(ExistingFile());
}

int ShowCommand(const std::string& path) {
    try {
        std::cout << ShowProduct(ReadDefinitionFile(path)) << ShowLayout(ReadLayoutFile(path));
    } catch (const std::exception& error) {
        std::cerr << "setup86 show: " << error.what() << "\n";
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
        "script used up, 202 usage error, 203 (dosbox) DOSBox saw the emulated PC fault; "
        "setup86 test: 1 when a scenario fails. "
        "\"setup86 COMMAND --help\" describes each command.");
    std::vector<Command> commands;

    auto runOptions = std::make_shared<RunOptions>();
    CLI::App* run = setup86.add_subcommand("run", "runs the installer on the simulated PC");
    AddRunOptions(*run, *runOptions);
    commands.push_back({run, [runOptions] {
                            return WithImagesUnpacked(
                                *runOptions, "setup86 run",
                                [](const RunOptions& options) { return RunInstaller(options); });
                        }});

    auto dosboxOptions = std::make_shared<RunOptions>();
    auto settings = std::make_shared<DosboxSettings>();
    CLI::App* dosbox = setup86.add_subcommand(
        "dosbox", "runs the real INSTALL.EXE in DOSBox, with the options of run");
    AddRunOptions(*dosbox, *dosboxOptions);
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
    commands.push_back({dosbox, [dosboxOptions, settings] {
                            return WithImagesUnpacked(*dosboxOptions, "setup86 dosbox",
                                                      [settings](const RunOptions& options) {
                                                          return RunInDosbox(options, *settings);
                                                      });
                        }});

    auto productPath = std::make_shared<std::string>();
    CLI::App* check = setup86.add_subcommand(
        "check",
        "checks a product file: every limit of the installer, the host files, the "
        "diskette layout and the dangers");
    AddInputFile(*check, "PRODUCT", *productPath, "the product file (.toml)");
    commands.push_back({check, [productPath] { return CheckCommand(*productPath); }});

    auto buildProduct = std::make_shared<std::string>();
    auto buildOut = std::make_shared<std::string>();
    CLI::App* build = setup86.add_subcommand(
        "build",
        "builds a product: INSTALL.EXE with its definition, the diskette folders "
        "DIR/disk1..N, DIR/MANIFEST.TXT and the images DIR/DISKn.IMG");
    AddInputFile(*build, "PRODUCT", *buildProduct, "the product file (.toml)");
    build->add_option("--out", *buildOut, "the folder to build into (empty, or an earlier build)")
        ->type_name("DIR")
        ->required();
    commands.push_back(
        {build, [buildProduct, buildOut] { return BuildCommand(*buildProduct, *buildOut); }});

    auto showPath = std::make_shared<std::string>();
    CLI::App* show = setup86.add_subcommand(
        "show", "prints the definition in a program (or raw block) as a product file");
    AddInputFile(*show, "PROGRAM", *showPath, "an INSTALL.EXE, or a raw definition block");
    commands.push_back({show, [showPath] { return ShowCommand(*showPath); }});

    auto splitFile = std::make_shared<std::string>();
    auto splitSize = std::make_shared<int64_t>(0);
    auto splitOut = std::make_shared<std::string>(".");
    auto splitName = std::make_shared<std::string>();
    CLI::App* split = setup86.add_subcommand(
        "split",
        "splits a file into parts NAME.P01, NAME.P02, ... and the descriptor NAME.SI "
        "that the installer joins");
    AddInputFile(*split, "FILE", *splitFile, "the file to split");
    split
        ->add_option_function<std::string>(
            "--size",
            [splitSize](const std::string& value) {
                *splitSize = *WholeNumber(value, MaxFreeBytes);
            },
            "the most bytes of a part")
        ->type_name("BYTES")
        ->required()
        ->check(WholeNumberCheck(1, MaxFreeBytes));
    split->add_option("--out", *splitOut, "the folder for the parts and the descriptor")
        ->type_name("DIR")
        ->capture_default_str();
    split->add_option("--name", *splitName,
                      "the joined file's DOS name (default: FILE's name in capitals)");
    commands.push_back({split, [splitFile, splitSize, splitOut, splitName] {
                            return SplitCommand(*splitFile, *splitSize, *splitOut, *splitName);
                        }});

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

    auto test = std::make_shared<TestArguments>();
    CLI::App* testing = setup86.add_subcommand(
        "test", "runs scenario folders and compares each run with what the scenario expects");
    testing
        ->add_option("SCENARIO", test->scenarios,
                     "a scenario folder: keys, disks/N, c/, product.toml, options, expected/ "
                     "(see the README)")
        ->required()
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    CLI::Option* update = testing->add_flag(
        "--update", test->update, "writes what each run gave as the scenario's expected results");
    testing
        ->add_flag("--dosbox", test->dosbox,
                   "runs the real INSTALL.EXE in DOSBox (the same screens, files and exit code "
                   "are expected; a scenario with a file dos-skip is skipped)")
        ->excludes(update);
    testing
        ->add_option_function<std::string>(
            "--report", [test](const std::string& dir) { test->reports = dir; },
            "writes each run's report as DIR/NAME.html (with --dosbox: DOSBox's screens beside "
            "the simulated PC's)")
        ->type_name("DIR");
    commands.push_back({testing, [test] { return TestScenarios(*test); }});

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
