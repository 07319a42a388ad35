#include "install/run_state.h"

#include "core/install_definition.h"
#include "util/text.h"

uint8_t UsedEntryCount = 0;
bool RunAborted = false;
int16_t UnpackResult = 0;
bool InstallFailed = false;
uint8_t DiskNumber = 1;
constinit Text SubdirPath;

void SetSubdirPath(int n) {
    SubdirPath.Clear();
    if (!IsBlank(Definition.File(n).SubDirectory)) {
        SubdirPath.Append('\\');
        SubdirPath.Append(Definition.File(n).SubDirectory);
    }
}
