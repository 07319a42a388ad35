#include "sysfiles/offer_with_note.h"

#include "core/installer_screens.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"

void OfferWithNote(const MessageLines& note, uint8_t list, const Text& question, void (*action)()) {
    const uint8_t lines = ShowMessageBox(note, list);
    const uint8_t row = static_cast<uint8_t>(lines > 0 ? lines + 11 : 6);
    if (AskYesNo(question, 'Y', row, Definition.MainColour)) {
        action();
    }
    if (lines > 0) {
        ClearBlock(Definition.MainColour, 5, 7, 70, static_cast<uint8_t>(lines + 2));
    }
}
