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
    Text path = CoreState.SourceDrive;
    path.Append(':');
    if (RunState.UsedEntryCount > 0) {
        path.Append(StripBlanks(Definition.File(RunState.UsedEntryCount).FileName));
    }
    return FileExists(path);
}

void RestartComputer() {
    FlushKeys();
    if (InstallDiskInDrive()) {
        ClearScreen(Definition.MainColour);
        WriteInWindow(ScreenState.RestartWindow, CenterText("Open the Diskette Door", 30),
                      Definition.HighlightColour, 2, 1);
        // Only opening the drive door or taking the diskette out goes on from here.
        while (InstallDiskInDrive()) {
            platform::IdleWait(platform::WaitReason::DiskettePresence);
        }
        ClearScreen(0x07);
    }
    platform::RestartMachine();
}
