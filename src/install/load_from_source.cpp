#include "install/load_from_source.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/target_directory.h"
#include "install/disk_prompts.h"
#include "install/file_proof.h"
#include "install/run_state.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "runner/command_interpreter.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"
#include "util/dos_call.h"
#include "util/path.h"
#include "util/text.h"

void ChangeToEntryDirectory(int n) {
    ChangeToDirectory(EntryDirectory(n));
}

void FailDiskFull(const Text& name, const char* area) {
    static_cast<void>(platform::DosDelete(DosPath(name).text));
    ErrorBox(Filled(TextId::DiskFull), area);
    RunState.InstallFailed = true;
}

bool CopiedWhole(const Text& source, const Text& name, const char* area) {
    // The command interpreter does not say whether a copy worked (a full disk, a write error).
    uint32_t sourceSize = 0;
    uint32_t copiedSize = 0;
    const bool found = FindFileSize(source, sourceSize);
    if (found && FindFileSize(name, copiedSize) && copiedSize == sourceSize) {
        return true;
    }
    uint32_t clusterBytes = 0;
    if (found && static_cast<uint32_t>(FreeSpaceOf(0, clusterBytes)) < sourceSize) {
        FailDiskFull(name, area);
    } else {
        ErrorBox(Filled(TextId::CannotCopy, name), area);
        RunState.InstallFailed = true;
    }
    return false;
}

void LoadFromSource(int n) {
    Text name = Definition.File(n).FileName;
    StripBlanks(name);
    {
        Text status = Filled(TextId::Loading, name, CoreState.SourceDrive);
        ShowStatus(status, static_cast<uint8_t>(Definition.StatusColour | 0x80));
    }
    platform::ConsoleGotoXY(1, 1);
    ChangeToEntryDirectory(n);
    Text source = CoreState.SourceRoot;
    source.Append(name);
    const LayoutRecord* laid = LayoutOf(n, 0);
    while (!DiskHolds(source, laid)) {
        DiskSwapPrompt(n);
        if (RunState.InstallFailed) {
            return;
        }
        // Without the layout the prompt ends only on the file.
        if (RunState.RunAborted || laid == nullptr || DiskHolds(source, laid)) {
            break;
        }
        SayWrongDisk(*laid);
    }
    {
        Text command = "/C copy ";
        command.Append(source);
        command.Append(" > Nul");
        RunCommand(command);
    }
    // An archive too is proved before it runs: its own checks would pass another product's.
    if (!RunState.RunAborted && CopiedWhole(source, name, "TARGET")) {
        static_cast<void>(ProvedOnTarget(name, laid, 0, "TARGET",
                                         platform::HookStackTenant(CopiedFileProofPlace)));
    }
}
