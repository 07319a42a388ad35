// scenario/: scenario folders run with setup86 run or dosbox and compared with what they expect.
//
// "setup86 test": whole installations run from scenario folders and compared with what each
// expects. A scenario is a folder:
//   product.toml     the product file whose definition is run (optional; else the built-in)
//   disks/1, 2, ...  the diskettes of drive A; a folder named NAME.EXE on one is packed into the
//                    archive NAME.EXE when the scenario runs (its files dated 1994-06-01 12:00)
//   damage           "DISK/NAME.EXE N" lines: the byte N bytes before the end of that archive
//                    is flipped after packing (optional)
//   build.toml       instead of product.toml and disks/: a product that setup86 build lays out
//   source, missing  for a build.toml of format folder or cdrom: where it goes ("C:\DOWNLOAD" or
//                    "cdrom D") and the files left out of the folder
//   c/               drive C as it is before the installation (optional; empty otherwise)
//   d/               drive D before (optional; mapped only when present)
//   keys             the key script
//   options          further options of setup86 run, on one line (optional)
//   dos-skip         why the scenario is not run in DOSBox (optional)
//   expected/exit    the exit code
//   expected/log     the event log
//   expected/files   drive C afterwards: each directory, and each file with its size and MD5
//   expected/text/   files of drive C that must match byte for byte (text/D/ for drive D)
//   expected/screens/NNN.txt, final.txt, ...: screens that must match (any subset)
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TestArguments {
    std::vector<std::string> scenarios;
    bool update = false;  // writes what the runs gave as each scenario's expected results
    bool dosbox = false;  // the real INSTALL.EXE in DOSBox: the same screens, files and exit
    std::optional<std::string> reports;  // DIR/NAME.html: each run's report
};

// Prints PASS, FAIL (with the differences), SKIP or UPDATED for each scenario; 1 when any
// failed, else 0. Throws std::runtime_error for a --report folder inside a scenario.
int TestScenarios(const TestArguments& arguments);
