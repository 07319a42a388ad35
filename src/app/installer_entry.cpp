// INSTALL.EXE's entry: the toolkit's start-up, then the runner's, then the main flow.
#include "app/main_flow.h"
#include "platform/program_entry.h"
#include "runner/console_capture.h"
#include "toolkit/startup.h"

void ProgramMain() {
    ToolkitStartup();
    RunnerStartup();
    InstallerMain();
}
