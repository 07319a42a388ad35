// UNINSTAL.EXE's entry, and the lines its start-up prints on a PC it cannot run on, in its own
// texts.
#include "app/uninstaller_flow.h"
#include "platform/program_entry.h"
#include "uninstall/uninstall_texts.h"

[[gnu::used]] constinit const uint8_t* const NeedsProcessorLine =
    UninstallerTexts.NeedsProcessor.chars;
[[gnu::used]] constinit const uint8_t* const NeedsDosLine = UninstallerTexts.NeedsDos.chars;

void ProgramMain() {
    UninstallerMain();
}
