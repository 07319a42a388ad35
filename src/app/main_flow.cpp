#include "app/main_flow.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "core/target_directory.h"
#include "install/installation_run.h"
#include "install/run_state.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/machine.h"
#include "runner/console_capture.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"
#include "sysfiles/restart.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/startup.h"
#include "toolkit/tones.h"
#include "util/number_text.h"
#include "util/path.h"
#include "util/text.h"

namespace {

// Free bytes of a drive as DOS reports them; -1 for a drive that does not exist.
int32_t FreeSpaceOf(uint8_t drive) {
    platform::DosDiskSpace space;
    platform::DosGetDiskSpace(drive, &space);
    if (space.sectorsPerCluster == 0xFFFF) {
        return -1;
    }
    const uint32_t clusterBytes =
        static_cast<uint32_t>(space.sectorsPerCluster) * space.bytesPerSector;
    // DOS tells at most 2 GB; a larger product is held at the largest value.
    if (clusterBytes != 0 && space.freeClusters > 0x7FFFFFFFu / clusterBytes) {
        return 0x7FFFFFFF;
    }
    return static_cast<int32_t>(clusterBytes * space.freeClusters);
}

void WaitForAnyKey() {
    FlushKeys();
    GetKey();
}

bool AsksForConfig() {
    return TextToInt(Definition.FilesMinimum) != 0 || TextToInt(Definition.BuffersMinimum) != 0 ||
           CountUsed(ListConfigLines) > 0;
}

bool AsksForAutoexec() {
    return Definition.AddToPath == FlagYes || CountUsed(ListAutoexecLines) > 0 ||
           Definition.RemarkOldLines == FlagYes;
}

}  // namespace

void StartUp() {
    OverwriteWithoutAsking = true;
    StatusWindow.attr = Definition.StatusColour;
    RestartWindow.attr = Definition.HighlightColour;
    TargetAreaColour = Definition.MainColour;
    InstallFailed = false;
    UnpackResult = 0;
    DiskNumber = 1;
    CursorControl(CursorSetShape, HiddenCursor);
    ClearScreen(Definition.MainColour);
    char comspec[128] = {};
    ComSpecPath.Clear();
    if (platform::DosGetEnvironment("COMSPEC", comspec, sizeof comspec)) {
        ComSpecPath = Text(comspec);
    }
    SourceDrive = SubText(ProgramDirectory, 0, 1);
    TargetDirectory = CurrentDirectoryOf(0);
    StartDirectory = TargetDirectory;
}

void ShowContactBox() {
    UsedEntryCount = CountUsed(ListFiles);
    const uint8_t lines = CountUsed(ListContactLines);
    if (lines == 0) {
        return;
    }
    DrawBox(Definition.BoxColour, 9, 7, 64, static_cast<uint8_t>(lines + 2), true, true);
    for (int i = 1; i <= lines; ++i) {
        WriteAt(ExpandMacros(Definition.ContactLines.Line(i)), Definition.BoxColour, 11,
                static_cast<uint8_t>(7 + i));
    }
}

void ShowClosingMessage() {
    ShowMessageLine(InstallFailed ? "Installation Aborted - <<RunTime Error>>"
                                  : "Installation Complete - Press any key to continue",
                    Definition.MessageColour);
    WaitForAnyKey();
    ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
}

void FinishProgram() {
    ClearScreen(0x07);
    CursorControl(CursorSetShape, StartCursor);
    platform::ExitProgram(0);
}

void InstallerMain() {
    StartUp();
    DrawTitleBar();
    ShowContactBox();
    TargetDirectory = PadText(Definition.DefaultDirectory, 60, true);
    AskTargetDirectory();
    Definition.DefaultDirectory = CountedString<40>(TargetDirectory);
    ClearBlock(Definition.MainColour, 5, 7, 70,
               static_cast<uint8_t>(CountUsed(ListContactLines) + 2));
    if (LastExitKey == Key::Esc) {
        ShowMessageLine("Installation Aborted by Operator - Press any Key",
                        Definition.MessageColour);
        WaitForAnyKey();
        ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
        FinishProgram();
    }
    if (!PrepareDirectories(UsedEntryCount) || TargetDirectory.IsEmpty()) {
        FinishProgram();
    }
    Text full = TargetDirectory;
    MakeFullPath(full);
    ExtendedKey = false;
    FreeBytes = FreeSpaceOf(static_cast<uint8_t>(UpperKey(full.At(0)) - 64));
    if (TextToInt(Definition.SpaceNeeded) > FreeBytes) {
        Beep(BeepAttentionAlso);
        Text message = "Needs ";
        message.Append(Definition.SpaceNeeded);
        message.Append(" bytes - only ");
        message.Append(IntToText(FreeBytes, 7));
        message.Append(" available");
        ShowMessageLine(message, Definition.MessageColour);
        InstallFailed = true;
        WaitForAnyKey();
        ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
        FinishProgram();
    }
    // A short relative target (APP, C:X) is completed too: left as it is, the later changes of
    // directory would take it relative to wherever the run had gone. An accepted root stays as
    // drive letter and colon.
    const Text typed = StripBlanks(TargetDirectory);
    if (typed.Length() > 3 || !(typed.Length() == 2 && typed.At(1) == ':')) {
        MakeDirectories(TargetDirectory);
    }
    InstallationRun();
    if (RunAborted || UnpackResult != 0) {
        FinishProgram();
    }
    if (InstallFailed) {
        ShowClosingMessage();
        FinishProgram();
    }
    if (AsksForConfig()) {
        OfferConfigUpdate();
    }
    if (AsksForAutoexec()) {
        OfferAutoexecUpdate();
    }
    if (Definition.OfferReboot == FlagYes) {
        OfferRestart();
    }
    const bool toTarget =
        AskYesNo("Change To Application Directory?", 'Y', 16, Definition.MainColour);
    ChangeToDirectory(toTarget ? TargetDirectory : StartDirectory);
    ShowClosingMessage();
    FinishProgram();
}
