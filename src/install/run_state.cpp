#include "install/run_state.h"

#include "core/install_definition.h"
#include "util/text.h"

constinit RunStateRecord RunState;

void SetSubdirPath(int n) {
    RunState.SubdirPath.Clear();
    if (!IsBlank(Definition.File(n).SubDirectory)) {
        RunState.SubdirPath.Append('\\');
        RunState.SubdirPath.Append(Definition.File(n).SubDirectory);
    }
}
