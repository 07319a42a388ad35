#include "install/load_from_source.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "install/disk_prompts.h"
#include "install/file_proof.h"
#include "install/run_state.h"
#include "platform/console.h"
#include "runner/command_interpreter.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"
#include "util/path.h"
#include "util/text.h"

void ChangeToEntryDirectory(int n) {
    SetSubdirPath(n);
    Text directory = CoreState.TargetDirectory;
    directory.Append(RunState.SubdirPath);
    StripBlanks(directory);
    ChangeToDirectory(directory);
}

bool CopiedWhole(const Text& source, const Text& name, const char* area) {
    // The command interpreter does not say whether a copy worked (a full disk, a write error).
    uint32_t sourceSize = 0;
    uint32_t copiedSize = 0;
    if (FindFileSize(source, sourceSize) && FindFileSize(name, copiedSize) &&
        copiedSize == sourceSize) {
        return true;
    }
    ErrorBox(Filled(TextId::CannotCopy, name), area);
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
    if (!FileExists(source)) {
        DiskSwapPrompt(n);
        if (RunState.InstallFailed) {
            return;
        }
    }
    {
        Text command = "/C copy ";
        command.Append(source);
        command.Append(" > Nul");
        RunCommand(command);
    }
    // An archive proves itself: it checks the CRC-32 of every file it unpacks, and a second
    // reading of it would cost as much as its unpacking saves.
    const LayoutRecord* laid = Definition.File(n).Kind == KindArchive ? nullptr : LayoutOf(n, 0);
    if (!RunState.RunAborted &&
        (!CopiedWhole(source, name, "TARGET") ||
         !ProvedOnTarget(name, name, laid, 0, "TARGET",
                         platform::HookStackTenant(CopiedFileProofPlace)))) {
        RunState.InstallFailed = true;
    }
}
