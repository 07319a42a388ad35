#include "install/run_state.h"

#include "core/install_definition.h"
#include "util/text.h"

constinit RunStateRecord RunState;

void MarkEntryInstalled(int n) {
    RunState.EntriesInstalled[n >> 3] =
        static_cast<uint8_t>(RunState.EntriesInstalled[n >> 3] | 1 << (n & 7));
}

bool EntryInstalled(int n) {
    return (RunState.EntriesInstalled[n >> 3] >> (n & 7)) & 1;
}
