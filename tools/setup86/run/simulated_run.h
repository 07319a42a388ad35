// run/: the simulated run: its options, diskette images, host programs, screens and terminal.
//
// "setup86 run": the installer on the simulated PC.
#pragma once

#include "report/report_record.h"
#include "run/run_options.h"

// The installer's exit code (or ExitRestart, ExitScriptUsedUp). With record, the run is also
// kept there, for a report of it. Throws std::runtime_error for options, definitions or outputs
// it cannot use, before the installer starts.
int RunInstaller(const RunOptions& options, RunRecord* record = nullptr);
