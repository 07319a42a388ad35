#include "toolkit/key_folding.h"

#include "toolkit/keyboard.h"
#include "util/case_tables.h"

uint8_t UpperKey(uint8_t code) {
    return KeyState.ExtendedKey ? code : UpperCaseTable[code];
}

uint8_t LowerKey(uint8_t code) {
    return KeyState.ExtendedKey ? code : LowerCaseTable[code];
}

Text UpperText(const Text& text) {
    KeyState.ExtendedKey = false;
    Text result = text;
    for (int i = 0; i < result.Length(); ++i) {
        result.Put(i, UpperKey(result.At(i)));
    }
    return result;
}
