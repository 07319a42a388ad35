#include "install/disk_prompts.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_state.h"
#include "install/run_state.h"
#include "platform/bios_keyboard.h"
#include "platform/timer.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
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
    RunState.OperatorAborted = key == Key::Esc;
    return key;
}

// A step of a diskette change: its box and what it asks for, and whether it waits for the file
// to be there or to have gone.
struct DiskChange {
    const char* action;
    const char* drive;
    uint8_t left;
    uint8_t width;
    bool present;
};

// Shows the step's box until the file (the source's root when there is none) is as the step
// waits for, or Esc; the last key read.
uint8_t ShowDiskChange(const DiskChange& step, int disk, const CountedString<12>* fileName,
                       uint8_t key) {
    DrawBox(Definition.HighlightColour, step.left, 16, step.width, 3, true, true);
    Text text = step.action;
    text.Append(IntToText(disk, 1));
    text.Append(step.drive);
    text.Append(CoreState.SourceDrive.At(0));
    WriteAt(text, Definition.HighlightColour, static_cast<uint8_t>(step.left + 1), 17);
    text = CoreState.SourceRoot;
    if (fileName != nullptr) {
        AppendWithoutBlanks(text, *fileName);
    }
    key = WatchUntil(text, step.present, key);
    ClearBlock(Definition.MainColour, step.left, 16, step.width, 3);
    return key;
}

// On a source that cannot change its medium nothing could answer a diskette prompt: a missing
// file is an error that names it and the folder it was looked for in, and the installation
// fails. True then.
bool MissingOnFixedSource(const Text& name) {
    if (CoreState.SourceRemovable) {
        return false;
    }
    Text message = "Error - ";
    AppendWithoutBlanks(message, name);
    message.Append(" not found in ");
    message.Append(CoreState.SourceRoot);
    ErrorBox(SubText(message, 0, 76), "TARGET");
    RunState.InstallFailed = true;
    return true;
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
    if (MissingOnFixedSource(Definition.File(n).FileName)) {
        return;
    }
    Beep(BeepAttention);
    // The layout names the diskette that holds the file; without it, the next one holds it.
    const uint8_t inDrive = RunState.DiskNumber;
    const LayoutRecord* laid = LayoutOf(n, 0);
    RunState.DiskNumber = laid != nullptr ? laid->disk : static_cast<uint8_t>(inDrive + 1);
    FlushKeys();
    uint8_t key = Key::Space;
    // The diskette in the drive holds it (it was taken out early): only put it back.
    if (RunState.DiskNumber != inDrive) {
        const DiskChange remove = {"Remove Disk ", " from Drive ", 26, 28, false};
        const CountedString<12>* previous = n > 1 ? &Definition.File(n - 1).FileName : nullptr;
        key = ShowDiskChange(remove, inDrive, previous, key);
        FlushKeys();
    }
    if (key != Key::Esc) {
        const DiskChange place = {"Place Disk ", " in Drive ", 27, 25, true};
        key = ShowDiskChange(place, RunState.DiskNumber, &Definition.File(n).FileName, key);
    }
    RunState.RunAborted = key == Key::Esc;
}

[[gnu::noinline]] bool InsertDiskPrompt(const Text& path, uint8_t& disk, const LayoutRecord* laid) {
    if (FileExists(path)) {
        return true;
    }
    if (MissingOnFixedSource(SubText(path, CoreState.SourceRoot.Length(), 12))) {
        return false;
    }
    disk = laid != nullptr ? laid->disk : static_cast<uint8_t>(disk + 1);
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
