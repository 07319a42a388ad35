#include "install/disk_prompts.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "install/run_state.h"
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

// What the drive holds of a file (Held): none of its name, the file, or another of its name.
constexpr uint8_t HeldNone = 0;
constexpr uint8_t HeldFile = 1;
constexpr uint8_t HeldOther = 2;

uint8_t Held(const Text& path, const LayoutRecord* laid) {
    uint32_t size = 0;
    if (!FindFileSize(path, size)) {
        return HeldNone;
    }
    return laid == nullptr || size == LayoutSize(*laid) ? HeldFile : HeldOther;
}

// Waits, then looks: every 3 seconds, or at once after a key, until the drive holds the file
// (present; laid as for DiskHolds) or another of its name, or no longer holds it, or Esc. The
// mouse gives keys here as elsewhere: a click looks at once, the right button is Esc. Returns
// the last key read.
uint8_t WatchUntil(const Text& path, const LayoutRecord* laid, bool present, uint8_t key) {
    uint8_t held = 0;
    do {
        WaitSeconds(3);
        if (KeyReady()) {
            key = GetKey();
        }
        held = Held(path, laid);
    } while ((held == HeldFile) != present && held != HeldOther && key != Key::Esc);
    RunState.OperatorAborted = key == Key::Esc;
    return key;
}

// Shows the step's box, centred on the text, until the file (the source's root when there is
// none) is there (present; laid as for DiskHolds) or has gone, or Esc; the last key read.
uint8_t ShowDiskChange(const Text& text, bool present, const CountedString<12>* fileName,
                       const LayoutRecord* laid, uint8_t key) {
    const uint8_t width = static_cast<uint8_t>(text.Length() + 2);
    const uint8_t left = static_cast<uint8_t>((80 - width) / 2);
    DrawBox(Definition.HighlightColour, left, 16, width, 3, true, true);
    WriteAt(text, Definition.HighlightColour, static_cast<uint8_t>(left + 1), 17);
    Text path = CoreState.SourceRoot;
    if (fileName != nullptr) {
        AppendWithoutBlanks(path, *fileName);
    }
    key = WatchUntil(path, laid, present, key);
    ClearBlock(Definition.MainColour, left, 16, width, 3);
    return key;
}

// On a source that cannot change its medium nothing could answer a diskette prompt: a missing
// file is an error that names it and the folder it was looked for in, and the installation
// fails. True then.
bool MissingOnFixedSource(const Text& name) {
    if (CoreState.SourceRemovable) {
        return false;
    }
    Text message;
    AppendWithoutBlanks(message, name);
    message = Filled(TextId::NotFound, message, CoreState.SourceRoot);
    message.Truncate(76);
    ErrorBox(message, "TARGET");
    RunState.InstallFailed = true;
    return true;
}

}  // namespace

bool DiskHolds(const Text& path, const LayoutRecord* laid) {
    return Held(path, laid) == HeldFile;
}

void SayWrongDisk(const LayoutRecord& laid) {
    Text title;
    AppendTrimmed(title, Definition.ProductTitle);
    ErrorBox(Filled(TextId::WrongDisk, IntToText(laid.disk, 1), title), "TARGET");
}

void WaitSeconds(uint16_t seconds) {
    for (uint16_t tenths = static_cast<uint16_t>(seconds * 10); tenths != 0; --tenths) {
        platform::DelayMilliseconds(100);
        if (KeyReady()) {
            return;
        }
    }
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
        const CountedString<12>* previous = n > 1 ? &Definition.File(n - 1).FileName : nullptr;
        key =
            ShowDiskChange(Filled(TextId::RemoveDisk, IntToText(inDrive, 1), CoreState.SourceDrive),
                           false, previous, nullptr, key);
        FlushKeys();
    }
    if (key != Key::Esc) {
        key = ShowDiskChange(
            Filled(TextId::PlaceDisk, IntToText(RunState.DiskNumber, 1), CoreState.SourceDrive),
            true, &Definition.File(n).FileName, laid, key);
    }
    RunState.RunAborted = key == Key::Esc;
}

[[gnu::noinline]] bool InsertDiskPrompt(const Text& path, uint8_t& disk, const LayoutRecord* laid) {
    if (DiskHolds(path, laid)) {
        return true;
    }
    if (MissingOnFixedSource(SubText(path, CoreState.SourceRoot.Length(), 12))) {
        return false;
    }
    disk = laid != nullptr ? laid->disk : static_cast<uint8_t>(disk + 1);
    Text number;
    AppendWithoutBlanks(number, IntToText(disk, 3));
    const Text prompt = Filled(TextId::InsertDisk, path, number);
    // At least 60 wide, centred; a longer prompt widens it up to the screen's edges.
    const int wanted = prompt.Length() + 4;
    const uint8_t width = static_cast<uint8_t>(wanted < 60 ? 60 : wanted > 78 ? 78 : wanted);
    const uint8_t left = static_cast<uint8_t>((80 - width) / 2);
    DrawBox(Definition.BoxColour, left, 16, width, 3, true, true);
    WriteAt(prompt, Definition.BoxColour, static_cast<uint8_t>(left + 2), 17);
    const uint8_t key = WatchUntil(path, laid, true, Key::Space);
    ClearBlock(Definition.MainColour, left, 16, width, 3);
    return key != Key::Esc;
}
