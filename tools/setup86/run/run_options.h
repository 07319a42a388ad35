// The options of "setup86 run", which "setup86 dosbox" shares.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct RunOptions {
    std::optional<std::string> definition;
    std::map<char, std::string> drives;
    std::map<char, std::vector<std::string>> disks;
    std::map<char, int64_t> freeBytes;
    std::map<char, int> clusterBytes;  // the simulated PC's alone
    std::map<char, std::string> cdroms;  // ISO 9660 images, as read-only fixed drives
    std::map<char, std::string> cdromFolders;  // their files, for the simulated PC
    std::string program = "A:\\INSTALL.EXE";
    std::optional<std::string> cwd;  // without it: C:\ when C is mapped, else the program's root
    std::string comspec = "C:\\COMMAND.COM";
    bool noComspec = false;  // no COMSPEC in the environment at all
    std::optional<std::string> keys;
    std::optional<std::string> keysFile;  // where keys came from, when from a file
    std::optional<std::string> screens;
    std::optional<std::string> log;
    std::optional<std::string> report;
    int rows = 25;  // the screen's rows at the start: 25, 28, 43 or 50
    bool mouse = true;
    bool freeDos = false;  // the version call answers as FreeDOS does
    char bootDrive = 'C';  // what the boot drive call answers
};

// Adds the options to a command; their values are checked while the command line is parsed
// and land in options.
void AddRunOptions(CLI::App& command, RunOptions& options);
// Throws when --program names a drive that is not mapped, when drives share a folder, or when an output
// (--screens, --log, --report) would write over an input (the definition, the key script's file,
// or a file in a drive's or a diskette's folder) or two outputs are one file, and when the key
// script's disk=N goes beyond the diskettes of --disks.
void CheckOutputs(const RunOptions& options);
// The key script of a file: lines starting with # are comments.
std::string ReadKeysFile(const std::string& path);
// The host file of the program (--program) on the first diskette of its drive, when --disks
// gives that drive and the diskette holds it: what is tested is what ships.
std::optional<std::string> ProgramOnFirstDiskette(const RunOptions& options);
// The host file of the program (--program) in the folder of a --drive, found by DOS names.
std::optional<std::string> ProgramInFolder(const RunOptions& options);
