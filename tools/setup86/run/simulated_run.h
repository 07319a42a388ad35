// run/: the simulated run: its options, diskette images, host programs, screens and terminal.
//
// "setup86 run": the installer on the simulated PC.
#pragma once

#include "report/report_record.h"
#include "run/run_options.h"

// With record, the run is also kept there, for a report of it.
int RunInstaller(const RunOptions& options, RunRecord* record = nullptr);
