#include "install/disk_prompts.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "install/run_state.h"
#include "platform/bios_keyboard.h"
#include "platform/timer.h"
#include "toolkit/boxes.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"
#include "util/number_text.h"
#include "util/path.h"
#include "util/text.h"

namespace {

// The mouse does not count here: only a keystroke in the BIOS buffer.
bool KeystrokeWaiting() {
    uint16_t key = 0;
    return platform::BiosKeyWaiting(&key);
}

// Waits, then looks: every 3 seconds, or at once after a key. Returns the last key read.
uint8_t WatchUntil(const Text& path, bool present, uint8_t key) {
    do {
        WaitSeconds(3);
        if (KeystrokeWaiting()) {
            key = GetKey();
        }
    } while (FileExists(path) != present && key != Key::Esc);
    return key;
}

Text SourceRoot() {
    Text root = CoreState.SourceDrive;
    root.Append(":\\");
    return root;
}

}  // namespace

void WaitSeconds(uint16_t seconds) {
    uint32_t count = 0;
    do {
        platform::DelayMilliseconds(100);
        ++count;
        if (KeystrokeWaiting()) {
            return;
        }
    } while (count < static_cast<uint32_t>(seconds) * 10);
}

void DiskSwapPrompt(int n) {
    Beep(BeepAttention);
    ++RunState.DiskNumber;
    Text oldPath = SourceRoot();
    if (n > 1) {
        AppendWithoutBlanks(oldPath, Definition.File(n - 1).FileName);
    }
    Text newPath = SourceRoot();
    AppendWithoutBlanks(newPath, Definition.File(n).FileName);
    RunState.RunAborted =
        !RemoveAndPlaceDisk(CoreState.SourceDrive.At(0), RunState.DiskNumber, oldPath, newPath,
                            Definition.HighlightColour, Definition.MainColour);
}

bool RemoveAndPlaceDisk(uint8_t drive, uint8_t disk, const Text& oldPath, const Text& newPath,
                        uint8_t boxColour, uint8_t clearColour) {
    uint8_t key = Key::Space;
    FlushKeys();
    DrawBox(boxColour, 26, 16, 28, 3, true, true);
    Text text = "Remove Disk ";
    text.Append(IntToText(disk - 1, 1));
    text.Append(" from Drive ");
    text.Append(drive);
    WriteAt(text, boxColour, 27, 17);
    text = oldPath;
    StripBlanks(text);
    key = WatchUntil(text, false, key);
    ClearBlock(clearColour, 26, 16, 28, 3);
    FlushKeys();
    if (key != Key::Esc) {
        DrawBox(boxColour, 27, 16, 25, 3, true, true);
        text = "Place Disk ";
        text.Append(IntToText(disk, 1));
        text.Append(" in Drive ");
        text.Append(drive);
        WriteAt(text, boxColour, 28, 17);
        text = newPath;
        StripBlanks(text);
        key = WatchUntil(text, true, key);
        ClearBlock(clearColour, 27, 16, 25, 3);
    }
    return key != Key::Esc;
}

bool InsertDiskPrompt(const Text& path, uint8_t& disk) {
    if (FileExists(path)) {
        return true;
    }
    ++disk;
    DrawBox(Definition.BoxColour, 10, 16, 60, 3, true, true);
    Text prompt = "Insert disk containing ";
    prompt.Append(path);
    prompt.Append("  (Disk:");
    AppendWithoutBlanks(prompt, IntToText(disk, 3));
    prompt.Append(')');
    WriteAt(prompt, Definition.BoxColour, 12, 17);
    const uint8_t key = WatchUntil(path, true, Key::Space);
    ClearBlock(Definition.MainColour, 10, 16, 60, 3);
    return key != Key::Esc;
}
