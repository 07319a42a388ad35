#include "sysfiles/restart.h"

#include "core/install_definition.h"
#include "core/installer_end.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "install/run_state.h"
#include "platform/bios_keyboard.h"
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
    OfferWithNote(Definition.RebootNote, ListRebootNote, Filled(TextId::RebootQuestion),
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
        Text message = Filled(TextId::OpenDoor);
        CenterText(message, 30);
        // A longer one stays centred on the screen.
        WindowRecord window = ScreenState.RestartWindow;
        window.left = static_cast<uint8_t>(window.left - (message.Length() - 30) / 2);
        WriteInWindow(window, message, Definition.HighlightColour, 2, 1);
        // A drive whose diskette cannot come out (a stuck one, an image) is passed by a key.
        uint16_t key = 0;
        while (InstallDiskInDrive() && !platform::BiosKeyWaiting(&key)) {
            platform::IdleWait(platform::WaitReason::DiskettePresence);
        }
        FlushKeys();
        if ((key & 0xFF) == Key::Esc) {
            ReturnToStart(0);
        }
        ClearScreen(0x07);
    }
    platform::RestartMachine();
}
