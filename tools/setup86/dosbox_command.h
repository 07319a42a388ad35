// "setup86 dosbox": the real INSTALL.EXE in DOSBox, with the options of "setup86 run".
#pragma once

#include "run_options.h"

// window: DOSBox shows its window instead of running headless.
int RunInDosbox(const RunOptions& options, bool window);
