#include "install/entry_steps.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/macros.h"
#include "install/load_from_source.h"
#include "install/run_state.h"
#include "platform/console.h"
#include "platform/dos_process.h"
#include "runner/command_interpreter.h"
#include "runner/console_capture.h"
#include "toolkit/boxes.h"
#include "toolkit/screen.h"
#include "util/dos_call.h"
#include "util/text.h"

namespace {

// Our archives end with it when the disk filled up; another program may mean anything by it.
constexpr uint8_t ArchiveDiskFull = 2;

}  // namespace

void RunArchive(int n) {
    Text name = Definition.File(n).FileName;
    StripBlanks(name);
    {
        Text status = Filled(TextId::Decompressing, name);
        ShowStatus(status, static_cast<uint8_t>(Definition.StatusColour | 0x80));
    }
    platform::ConsoleSetAttribute(Definition.MainColour);
    RunState.UnpackResult = RunCaptured(2, 12, name);
    if (RunState.UnpackResult != 0) {
        const bool diskFull = CaptureState.ChildRan && RunState.UnpackResult == ArchiveDiskFull &&
                              LaidAsOurArchive(n);
        ShowMessageLine(diskFull ? Filled(TextId::DiskFull) : Filled(TextId::DecompressFailed),
                        Definition.MessageColour);
    }
}

void EraseArchive(int n) {
    Text name = Definition.File(n).FileName;
    StripBlanks(name);
    {
        Text status = Filled(TextId::Erasing, name);
        ShowStatus(status, Definition.StatusColour);
    }
    platform::ConsoleGotoXY(1, 1);
    Text command = "/C Del ";
    command.Append(name);
    command.Append(" > Nul");
    RunCommand(command);
    ClearWindow(ScreenState.StatusWindow, Definition.MainColour);
}

void ExecuteEntry(int n) {
    ChangeToEntryDirectory(n);
    const FileEntry& entry = Definition.File(n);
    Text path = CoreState.SourceRoot;
    path.Append(entry.FileName);
    // A program that repeats the entry before it is the file that entry put in place.
    if (n > 1 && entry.FileName.Equals(Definition.File(n - 1).FileName)) {
        path = entry.FileName;
    }
    Text arguments = entry.Question;
    ExpandMacros(arguments);
    // The path ends in the entry's name.
    if (Contains(path, ".BAT")) {
        Text command = "/C ";
        command.Append(path);
        command.Append(' ');
        command.Append(arguments);
        RunCommand(command);
    } else {
        // A program that does not start is passed over, as one that fails is.
        static_cast<void>(platform::DosExecute(DosPath(path).text, DosCommandTail(arguments).text));
    }
    ClearScreen(Definition.MainColour);
    DrawTitleBar();
    DrawInstallHeader();
}
