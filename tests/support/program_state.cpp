#include "program_state.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "install/run_state.h"
#include "runner/console_capture.h"
#include "sysfiles/record_notes.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_rows.h"
#include "toolkit/startup.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_texts.h"

namespace {

// The definition as the program file holds it, taken before anything changes it.
const InstallDefinition StoredDefinition = Definition;

}  // namespace

void ResetModules() {
    Definition = StoredDefinition;
    Layout = EmptyLayout();
    Texts = EnglishTexts();
    CoreState = {};
    ScreenState = {};
    RunState = {};
    CaptureState = {};
    CursorState = {};
    KeyState = {};
    MouseState = {};
    DialogState = {};
    ProgramState = {};
    ScreenRowsState = {};
    Uninstall = EmptyUninstallBlock();
    UninstallerTexts = EnglishUninstallTexts();
    RecordState = {};
}
