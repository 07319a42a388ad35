#include "install/installation_run.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "install/disk_prompts.h"
#include "install/entry_steps.h"
#include "install/load_from_source.h"
#include "install/run_state.h"
#include "install/split_join.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"
#include "util/text.h"

namespace {

// A name holding ".SI", exactly so, names a split-file descriptor.
bool ContainsSplitMark(const Text& name) {
    for (int i = 0; i + 2 < name.Length(); ++i) {
        if (name.At(i) == '.' && name.At(i + 1) == 'S' && name.At(i + 2) == 'I') {
            return true;
        }
    }
    return false;
}

}  // namespace

void InstallationRun() {
    RunAborted = false;
    int n = 0;
    while (n < UsedEntryCount && !RunAborted && UnpackResult == 0) {
        ++n;
        FileEntry& entry = Definition.File(n);
        const Text question = ExpandMacros(entry.Question);
        if (!IsBlank(question) && entry.Kind != KindExecute &&
            !AskYesNo(TrimRight(question), 'Y', 12, Definition.MainColour)) {
            continue;
        }
        if (entry.Kind != KindExecute) {
            LoadFromSource(n);
            if (InstallFailed) {
                break;  // the copy failed; its error box has been shown
            }
        }
        if (ContainsSplitMark(entry.FileName)) {
            Text root = SourceDrive;
            root.Append(":\\");
            CountedString<12> joined;
            RunAborted = JoinSplitParts(StripBlanks(entry.FileName), root, DiskNumber, joined) != 0;
            entry.FileName = joined;
        }
        if (RunAborted) {
            break;
        }
        if (entry.Kind == KindArchive) {
            RunArchive(n);
            EraseArchive(n);
        } else if (entry.Kind == KindExecute) {
            ExecuteEntry(n);
        }
    }
    Beep(BeepAttention);
    if (!RunAborted && UnpackResult == 0 && !InstallFailed && UsedEntryCount > 0) {
        DrawWindow(StatusWindow, false, true);
        WriteInWindow(StatusWindow, "       All Files Successfully Installed   ",
                      Definition.StatusColour, 2, 1);
        WaitSeconds(2);
    } else {
        if (UsedEntryCount == 0) {
            ShowMessageLine("No Executable Files to Copy - Installation Aborted",
                            Definition.MessageColour);
        }
        InstallFailed = true;
        FlushKeys();
        GetKey();
        ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
    }
    ClearWindow(StatusWindow, Definition.MainColour);
}
