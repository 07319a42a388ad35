// Diskette images given to --disks: unpacked with mtools into folders for the run.
#pragma once

#include <functional>

#include "run/run_options.h"

// Runs run with options whose diskette images are folders holding their files, removed
// afterwards. Throws std::runtime_error for an image mtools cannot read (naming its option) or
// an output that would write over an input (CheckOutputs).
int WithImagesUnpacked(const RunOptions& options, const std::function<int(const RunOptions&)>& run);
