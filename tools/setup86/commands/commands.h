// commands/: one file per command of setup86, each turning its options into calls of the folders
// below it (run, dosbox, scenario, layout, pack, product).
#pragma once

#include <functional>

namespace CLI {
class App;
}

// A command added to setup86, and what runs it once its options have been read and checked.
struct Command {
    CLI::App* app;
    std::function<int()> run;
};

Command AddRunCommand(CLI::App& setup86);
Command AddDosboxCommand(CLI::App& setup86);
Command AddCheckCommand(CLI::App& setup86);
Command AddBuildCommand(CLI::App& setup86);
Command AddShowCommand(CLI::App& setup86);
Command AddSplitCommand(CLI::App& setup86);
Command AddPackCommand(CLI::App& setup86);
Command AddTestCommand(CLI::App& setup86);
Command AddTextsCommand(CLI::App& setup86);
