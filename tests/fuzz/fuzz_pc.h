// A simulated PC for one fuzz input, as the installer finds it: the program state reset, drive C
// on a fresh host directory, drive A a diskette drive holding fresh diskette directories (the
// first inserted), COMSPEC naming C:\COMMAND.COM.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "drive_changes.h"
#include "platform/sim/sim_pc.h"

class FuzzPc {
  public:
    explicit FuzzPc(int diskettes);

    // How a run of the program's code ended.
    enum class End { Returned, Exit, FatalError, Restart, ScriptUsedUp };
    End Run(const std::function<void()>& body);
    // The whole installer, checked: it ends as a program ends, and changes nothing on drive C or
    // the diskettes but below the target directory (which the user may put on a diskette) and
    // the system files, keeping the old system files byte for byte in their .OLD files.
    End Install();
    int code = 0;  // the exit code or the fatal error's number

    sim::SimPc pc;
    std::filesystem::path c;
    std::vector<std::filesystem::path> disks;
};

// The lines of a text file as DOS programs read it: CR ends a line and a LF after it belongs to
// the line end, LF alone ends a line too; Ctrl-Z ends the file.
std::vector<std::string> DosTextLines(const std::string& bytes);
