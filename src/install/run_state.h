// The state of the run over the file table: given its start values by the main flow, changed by
// the run's steps, and read by the main flow and the restart offer afterwards.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

extern uint8_t UsedEntryCount;
extern bool RunAborted;
extern int16_t UnpackResult;
extern bool InstallFailed;
extern uint8_t DiskNumber;
extern Text SubdirPath;

// SubdirPath for entry n: empty for a blank sub-directory, else a backslash and the name.
void SetSubdirPath(int n);
