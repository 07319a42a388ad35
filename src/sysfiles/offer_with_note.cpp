#include "sysfiles/offer_with_note.h"

#include "core/macros.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"

void OfferWithNote(const MessageLines& note, uint8_t list, const Text& question, void (*action)()) {
    const uint8_t lines = CountUsed(list);
    if (lines > 0) {
        DrawBox(Definition.BoxColour, 9, 7, 64, static_cast<uint8_t>(lines + 2), true, true);
        for (int i = 1; i <= lines; ++i) {
            Text line = note.Line(i);
            ExpandMacros(line);
            WriteAt(line, Definition.BoxColour, 11, static_cast<uint8_t>(7 + i));
        }
    }
    const uint8_t row = static_cast<uint8_t>(lines > 0 ? lines + 11 : 6);
    if (AskYesNo(question, 'Y', row, Definition.MainColour)) {
        action();
    }
    if (lines > 0) {
        ClearBlock(Definition.MainColour, 5, 7, 70, static_cast<uint8_t>(lines + 2));
    }
}
