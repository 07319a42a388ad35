// dosbox/: runs of the real INSTALL.EXE in DOSBox: drive images, DOSBox's output, its report.
//
// "setup86 dosbox": the real INSTALL.EXE in DOSBox, with the options of "setup86 run".
#pragma once

#include "run/run_options.h"

struct DosboxSettings {
    bool window = false;        // DOSBox shows its window instead of running headless
    int timeoutSeconds = 300;   // DOSBox is stopped when the installer has not ended by then
};

// The installer's exit code (or ExitRestart, ExitScriptUsedUp). Throws CommandFailure when a
// signal stopped the run or DOSBox saw the emulated PC fault, and std::runtime_error for options
// it cannot use, before DOSBox starts.
int RunInDosbox(const RunOptions& options, const DosboxSettings& settings);
