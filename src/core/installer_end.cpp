#include "core/installer_end.h"

#include "core/installer_state.h"
#include "core/target_directory.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "toolkit/cursor.h"
#include "toolkit/screen.h"
#include "util/dos_call.h"
#include "util/path.h"
#include "util/text.h"

void RestoreScreen() {
    ClearScreen(0x07);
    CursorControl(CursorSetShape, CursorState.StartCursor);
}

void FinishProgram(uint8_t code) {
    RestoreScreen();
    platform::ExitProgram(code);
}

void ReturnToStart(uint8_t code) {
    // DOS removes no drive's current directory: the target's drive goes back to its root
    // first (the start's drive then to where the user was).
    if (CoreState.TargetDirectory.At(1) == ':') {
        const char root[] = {static_cast<char>(CoreState.TargetDirectory.At(0)), ':', '\\', 0};
        static_cast<void>(platform::DosChangeDirectory(root));
    }
    if (code != 0) {
        RemoveMadeDirectories(0);
    }
    // The user goes back to the drive and directory they started from. A diskette drive they
    // started from may be empty now: DOS leaves its directory as it was, and so does this.
    platform::DosSelectDrive(static_cast<uint8_t>(CoreState.StartDirectory.At(0) - 'A' + 1));
    static_cast<void>(platform::DosChangeDirectory(DosPath(CoreState.StartDirectory).text));
    FinishProgram(code);
}
