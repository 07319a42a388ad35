/*
 * Folds case unless the last key read was extended; UpperText clears that flag for its own calls
 * and leaves it cleared.
 */
#include "toolkit/key_folding.h"

#include "toolkit/keyboard.h"
#include "util/case_folding.h"

uint8_t UpperKey(uint8_t code) {
    return KeyState.ExtendedKey ? code : UpperCase(code);
}

uint8_t LowerKey(uint8_t code) {
    return KeyState.ExtendedKey ? code : LowerCase(code);
}

void UpperText(Text& text) {
    KeyState.ExtendedKey = false;
    for (int i = 0; i < text.Length(); ++i) {
        text.Put(i, UpperKey(text.At(i)));
    }
}
