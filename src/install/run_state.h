// The state of the run over the file table: given its start values by the main flow, changed by
// the run's steps, and read by the main flow and the restart offer afterwards.
#pragma once

#include <cstdint>

#include "core/install_definition.h"
#include "util/counted_string.h"

struct RunStateRecord {
    uint8_t UsedEntryCount = 0;
    bool RunAborted = false;
    int16_t UnpackResult = 0;
    bool InstallFailed = false;
    uint8_t DiskNumber = 0;
    bool OperatorAborted = false;  // the user gave up with Esc at a diskette prompt
    uint8_t EntriesInstalled[FileEntryCount / 8 + 1] = {};  // entry n is bit n: not answered No
};
extern constinit RunStateRecord RunState;

void MarkEntryInstalled(int n);
bool EntryInstalled(int n);
