#include "app/uninstaller_flow.h"

#include "core/installer_end.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/startup.h"
#include "uninstall/file_removal.h"
#include "uninstall/install_record_reader.h"
#include "uninstall/line_removal.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_screens.h"
#include "uninstall/uninstall_texts.h"
#include "util/dos_call.h"
#include "util/path.h"
#include "util/text.h"

namespace {

constexpr uint8_t Backslash = '\\';

// The program's directory as the user names it: without its backslash, but for a root.
Text ProgramDirectoryName() {
    Text dir = ProgramState.ProgramDirectory;
    if (dir.Length() > 3 && dir.Last() == Backslash) {
        dir.Truncate(dir.Length() - 1);
    }
    return dir;
}

// The record's target is where the program is: the same directory in capitals ("C:" for a
// root).
bool TargetIsHere() {
    Text target = RecordText(Record.Target);
    UpperText(target);
    if (target.Last() != Backslash) {
        target.Append(Backslash);
    }
    return target.Equals(ProgramState.ProgramDirectory);
}

[[noreturn]] void Refuse(const CountedString<70>& text, const Text& value, uint8_t code) {
    ErrorBox(Filled(text, value), "TARGET");
    FinishProgram(code);
}

// DOS removes no drive's current directory: the user goes to the target's parent.
void LeaveTarget() {
    Text parent = RecordText(Record.Target);
    const int cut = parent.FindLast(Backslash);
    parent.Truncate(cut > 2 ? cut : 2);
    parent.Append(cut > 2 ? "" : "\\");
    ChangeToDirectory(parent);
}

void StartUp() {
    ToolkitStartup();
    DialogState.TargetAreaColour = Uninstall.Colours[ColourMain];
    DialogState.YesLabel = &UninstallerTexts.Yes;
    DialogState.NoLabel = &UninstallerTexts.No;
    CursorControl(CursorSetShape, CursorState.HiddenCursor);
    ClearScreen(Uninstall.Colours[ColourMain]);
    DrawUninstallTitle();
}

}  // namespace

void UninstallerMain() {
    StartUp();
    const Text program = ProgramState.ProgramPath;
    Text recordPath = ProgramState.ProgramDirectory;
    recordPath.Append("UNINSTAL.REC");
    // A program of no product has no record to read.
    const RecordVerdict verdict = Uninstall.ProductId.IsEmpty()
                                      ? RecordVerdict::Missing
                                      : ReadInstallRecord(recordPath, Uninstall.ProductId);
    if (verdict == RecordVerdict::Missing) {
        Refuse(UninstallerTexts.NoRecord, ProgramDirectoryName(), ExitInstallFailed);
    }
    const int files =
        verdict == RecordVerdict::Read && TargetIsHere() ? CountListedFiles(program) : -1;
    if (files < 0) {
        Refuse(UninstallerTexts.Damaged, recordPath, ExitInstallFailed);
    }
    ShowPlan(files);
    Text title;
    AppendTrimmed(title, RecordText(Record.Title));
    if (!AskYesNo(Filled(UninstallerTexts.Question, title), 'N', 20,
                  Uninstall.Colours[ColourMain])) {
        FinishProgram(ExitInstallAborted);
    }
    LeaveTarget();
    // The system files first, so that no line names a driver that is gone.
    bool restart = false;
    for (int i = 0; i < Record.SectionCount; ++i) {
        restart = RemoveAddedLines(Record.Sections[i]) || restart;
    }
    RemoveListedFiles(program);
    CheckDos(platform::DosDelete(DosPath(recordPath).text));
    CheckDos(platform::DosDelete(DosPath(program).text));
    RemoveMadeDirectories();
    if (FileRemoval.KeptCount > 0) {
        ShowKept();
    }
    if (restart &&
        AskYesNo(UninstallerTexts.RestartQuestion, 'Y', 20, Uninstall.Colours[ColourMain])) {
        FlushKeys();
        ClearScreen(0x07);
        platform::RestartMachine();
    }
    ShowEndMessage(Filled(UninstallerTexts.Removed, title));
    FinishProgram(0);
}
