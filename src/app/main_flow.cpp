#include "app/main_flow.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_end.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/target_directory.h"
#include "install/installation_run.h"
#include "install/run_state.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/machine.h"
#include "runner/console_capture.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"
#include "sysfiles/earlier_record.h"
#include "sysfiles/install_record.h"
#include "sysfiles/restart.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/startup.h"
#include "toolkit/tones.h"
#include "util/case_folding.h"
#include "util/number_text.h"
#include "util/path.h"
#include "util/text.h"

namespace {

bool AsksForConfig() {
    return TextToInt(Definition.FilesMinimum) != 0 || TextToInt(Definition.BuffersMinimum) != 0 ||
           CountUsed(ListConfigLines) > 0;
}

bool AsksForAutoexec() {
    return Definition.AddToPath == FlagYes || CountUsed(ListAutoexecLines) > 0 ||
           Definition.RemarkOldLines == FlagYes;
}

// The run ends here when the target's drive has less room than the installation needs: for
// its clusters as the layout block gives it, else as the definition says.
void CheckFreeSpace() {
    // The target is complete by now: it starts with its drive.
    uint32_t clusterBytes = 0;
    KeyState.ExtendedKey = false;
    CoreState.FreeBytes = FreeSpaceOf(
        static_cast<uint8_t>(UpperKey(CoreState.TargetDirectory.At(0)) - 64), clusterBytes);
    const int32_t laid = static_cast<int32_t>(LayoutNeed(clusterBytes));
    if ((laid != 0 ? laid : TextToInt(Definition.SpaceNeeded)) <= CoreState.FreeBytes) {
        return;
    }
    ShowMessageLine(
        Filled(TextId::SpaceShort, laid != 0 ? IntToText(laid, 1) : Text(Definition.SpaceNeeded),
               IntToText(CoreState.FreeBytes, 7)),
        Definition.MessageColour);
    RunState.InstallFailed = true;
    AcknowledgeMessage(TextId::None, BeepAttentionAlso);
    ReturnToStart(ExitInstallFailed);
}

// From here on the target has no blanks and no backslash at its end, and is in full form: a
// short relative target (APP, C:X) left as it is would be taken relative to wherever the run
// had gone. An accepted root stays as drive letter and colon.
void CompleteTargetDirectory() {
    StripBlanks(CoreState.TargetDirectory);
    if (CoreState.TargetDirectory.Last() == '\\') {
        CoreState.TargetDirectory.Truncate(CoreState.TargetDirectory.Length() - 1);
    }
    if (CoreState.TargetDirectory.Length() != 2 || CoreState.TargetDirectory.At(1) != ':') {
        MakeFullPath(CoreState.TargetDirectory);
    }
}

// Ctrl+Break leaves the user where the installer found them, on a clean screen.
void PutBackAfterBreak() {
    RestoreScreen();
    ChangeToDirectory(CoreState.StartDirectory);
}

}  // namespace

void StartUp() {
    CoreState.OverwriteWithoutAsking = true;
    ScreenState.StatusWindow.attr = Definition.StatusColour;
    ScreenState.RestartWindow.attr = Definition.HighlightColour;
    DialogState.TargetAreaColour = Definition.MainColour;
    DialogState.YesLabel = &Texts.Yes;
    DialogState.NoLabel = &Texts.No;
    RunState.InstallFailed = false;
    RunState.UnpackResult = 0;
    RunState.DiskNumber = 1;
    CursorControl(CursorSetShape, CursorState.HiddenCursor);
    ClearScreen(Definition.MainColour);
    char comspec[128] = {};
    CoreState.ComSpecPath.Clear();
    if (platform::DosGetEnvironment("COMSPEC", comspec, sizeof comspec)) {
        CoreState.ComSpecPath = Text(comspec);
    }
    CoreState.SourceDrive = SubText(ProgramState.ProgramDirectory, 0, 1);
    CoreState.SourceRoot = ProgramState.ProgramDirectory;
    // A drive that does not say (a CD-ROM, a network drive) counts as fixed: no diskette to ask
    // for.
    bool removable = false;
    (void)platform::DosDriveRemovable(
        static_cast<uint8_t>(UpperCase(CoreState.SourceDrive.At(0)) - 'A' + 1), &removable);
    CoreState.SourceRemovable = removable;
    // Named, so that the frame needs no realigning (see Text).
    const Text current = CurrentDirectoryOf(0);
    CoreState.TargetDirectory = current;
    CoreState.StartDirectory = CoreState.TargetDirectory;
    platform::SetBreakAction(PutBackAfterBreak);
}

void ShowContactBox() {
    RunState.UsedEntryCount = CountUsed(ListFiles);
    ShowMessageBox(Definition.ContactLines, ListContactLines);
}

void ShowClosingMessage() {
    AcknowledgeMessage(TextId::InstallComplete, BeepNone);
}

void InstallerMain() {
    StartUp();
    DrawTitleBar();
    ShowContactBox();
    CoreState.TargetDirectory = Definition.DefaultDirectory;
    PadText(CoreState.TargetDirectory, 60, true);
    AskTargetDirectory(RunState.UsedEntryCount);
    Definition.DefaultDirectory = CountedString<40>(CoreState.TargetDirectory);
    ClearBlock(Definition.MainColour, 5, 7, 70,
               static_cast<uint8_t>(CountUsed(ListContactLines) + 2));
    if (KeyState.LastExitKey == Key::Esc) {
        AcknowledgeMessage(TextId::AbortedByOperator, BeepNone);
        ReturnToStart(ExitInstallAborted);
    }
    CompleteTargetDirectory();
    CheckFreeSpace();
    InstallationRun();
    if (RunState.InstallFailed) {
        ReturnToStart(RunState.OperatorAborted ? ExitInstallAborted : ExitInstallFailed);
    }
    CheckEarlierRecord();
    if (AsksForConfig()) {
        OfferConfigUpdate();
    }
    if (AsksForAutoexec()) {
        OfferAutoexecUpdate();
    }
    WriteInstallRecord();
    if (Definition.OfferReboot == FlagYes) {
        OfferRestart();
    }
    const bool toTarget = AskYesNo(Filled(TextId::ChangeDirectory), 'Y', 16, Definition.MainColour);
    ChangeToDirectory(toTarget ? CoreState.TargetDirectory : CoreState.StartDirectory);
    ShowClosingMessage();
    FinishProgram(0);
}
