// Diskette images given to --disks: unpacked with mtools into folders for the run.
#pragma once

#include <functional>

#include "run/run_options.h"

// Runs run with options whose diskette images are folders holding their files, removed
// afterwards; an image mtools cannot read, or an output that would write over an input
// (CheckOutputs), is a usage error of command.
int WithImagesUnpacked(const RunOptions& options, const char* command,
                       const std::function<int(const RunOptions&)>& run);
