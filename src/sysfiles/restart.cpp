#include "sysfiles/restart.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "install/run_state.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "sysfiles/offer_with_note.h"
#include "toolkit/boxes.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "util/path.h"
#include "util/text.h"

namespace {

void RestartAction() {
    RestartComputer();
}

}  // namespace

void OfferRestart() {
    OfferWithNote(Definition.RebootNote, ListRebootNote, "Reboot your Computer System ?",
                  RestartAction);
}

bool InstallDiskInDrive() {
    // Only a diskette can be taken out; a program on a hard disk or CD-ROM stays where it is.
    if (!CoreState.SourceRemovable) {
        return false;
    }
    Text path = CoreState.SourceDrive;
    path.Append(':');
    if (RunState.UsedEntryCount > 0) {
        AppendWithoutBlanks(path, Definition.File(RunState.UsedEntryCount).FileName);
    }
    return FileExists(path);
}

void RestartComputer() {
    FlushKeys();
    if (InstallDiskInDrive()) {
        ClearScreen(Definition.MainColour);
        Text message = "Open the Diskette Door";
        CenterText(message, 30);
        WriteInWindow(ScreenState.RestartWindow, message, Definition.HighlightColour, 2, 1);
        // Only opening the drive door or taking the diskette out goes on from here.
        while (InstallDiskInDrive()) {
            platform::IdleWait(platform::WaitReason::DiskettePresence);
        }
        ClearScreen(0x07);
    }
    platform::RestartMachine();
}
