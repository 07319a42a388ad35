#include "install/installation_run.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/macros.h"
#include "core/target_directory.h"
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

// An entry that runs a program asks nothing; any other asks its question, when it has one.
bool EntryWanted(const FileEntry& entry) {
    if (entry.Kind == KindExecute) {
        return true;
    }
    Text question = entry.Question;
    ExpandMacros(question);
    if (IsBlank(question)) {
        return true;
    }
    TrimRight(question);
    // The last step's status has ended: it does not blink on beside the question.
    ClearWindow(ScreenState.StatusWindow, Definition.MainColour);
    return AskYesNo(question, 'Y', 12, Definition.MainColour);
}

// An entry whose name holds ".SI", exactly so, names a split file's descriptor: the parts are
// joined, the entry takes the joined file's name, and the run is aborted when that failed.
void JoinWhenSplit(int n, FileEntry& entry) {
    Text name = entry.FileName;
    if (!Contains(name, ".SI")) {
        return;
    }
    StripBlanks(name);
    CountedString<12> joined;
    const bool failed =
        JoinSplitParts(name, CoreState.SourceRoot, RunState.DiskNumber, joined, n) != 0;
    // A part missing on a fixed source failed the installation; else the user ended it.
    RunState.RunAborted = failed && !RunState.InstallFailed;
    entry.FileName = joined;
}

}  // namespace

void InstallationRun() {
    RunState.RunAborted = false;
    int n = 0;
    while (n < RunState.UsedEntryCount && !RunState.RunAborted && RunState.UnpackResult == 0) {
        ++n;
        FileEntry& entry = Definition.File(n);
        if (!EntryWanted(entry)) {
            continue;
        }
        MarkEntryInstalled(n);
        if (entry.Kind != KindExecute) {
            LoadFromSource(n);
            if (RunState.InstallFailed) {
                break;  // the copy failed; its error box has been shown
            }
        }
        JoinWhenSplit(n, entry);
        if (RunState.RunAborted || RunState.InstallFailed) {
            break;
        }
        if (entry.Kind == KindArchive) {
            RunArchive(n);
            EraseArchive(n);
        } else if (entry.Kind == KindExecute) {
            ExecuteEntry(n);
        }
    }
    const bool complete = !RunState.RunAborted && RunState.UnpackResult == 0 &&
                          !RunState.InstallFailed && RunState.UsedEntryCount > 0;
    if (complete) {
        Beep(BeepAttention);
        DrawWindow(ScreenState.StatusWindow);
        WriteInWindow(ScreenState.StatusWindow, Filled(TextId::AllInstalled),
                      Definition.StatusColour, 2, 1);
        WaitSeconds(2);
    }
    ClearWindow(ScreenState.StatusWindow, Definition.MainColour);
    if (complete) {
        // What was made for entries answered No (or that put nothing there) goes again.
        RemoveMadeDirectories(1);
        return;
    }
    // An error box has said what failed and taken its key; an archive's message line and the
    // abort wait for theirs.
    if (RunState.UsedEntryCount == 0 || RunState.OperatorAborted || RunState.UnpackResult != 0) {
        AcknowledgeMessage(RunState.UsedEntryCount == 0 ? TextId::NoFiles
                           : RunState.UnpackResult != 0 ? TextId::None
                                                        : TextId::AbortedByOperator,
                           BeepAttention);
    }
    RunState.InstallFailed = true;
}
