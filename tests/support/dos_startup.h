// What DOS makes of the start-up files on a drive at the next start, for each configuration the
// user can choose: which CONFIG.SYS lines it carries out and which batch file then runs, and
// what that batch file runs and leaves in the PATH. The tests of the system-file updates judge
// their results by this reading rather than by the lines written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dos_startup {

// One configuration's start.
struct Start {
    std::string configuration;         // the menu choice ("" without a menu)
    std::string configFile;            // the CONFIG.SYS in force, "FDCONFIG.SYS" say
    std::vector<std::string> devices;  // the drivers loaded, in capitals, in their order
    int files = 8;
    int buffers = 15;
    std::string batchFile;              // the start-up batch file, "AUTOEXEC.BAT" say
    std::vector<std::string> commands;  // the programs the batch file starts, in capitals
    std::string pathAtWindows;          // the PATH when Windows starts (when it does)
    std::string path;                   // the PATH at the end of the batch file
};

// The lines of a text file as DOS reads it: CR or LF ends a line, CR LF is one end, Ctrl-Z ends
// the file.
std::vector<std::string> Lines(const std::string& bytes);
// The PATH's entries, in capitals and without a trailing backslash.
std::vector<std::string> Entries(const std::string& path);
// Every configuration's start with drive C at c (the root of the boot drive); on FreeDOS its
// own files count.
std::vector<Start> ReadStarts(const std::filesystem::path& c, bool freeDos);

}  // namespace dos_startup
