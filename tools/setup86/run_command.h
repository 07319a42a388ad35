// "setup86 run": the installer on the simulated PC.
#pragma once

#include "run_options.h"

int RunInstaller(const RunOptions& options);
