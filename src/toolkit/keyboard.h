// Keys from the keyboard and the mouse, one byte per key.
#pragma once

#include <cstdint>

#include "toolkit/key_codes.h"

struct KeyStateRecord {
    // The key last returned by GetKey was an extended key.
    bool ExtendedKey = false;
    // The key that ended the last edit field or choice bar; 0 when none did.
    uint8_t LastExitKey = 0;
    // The BIOS offers the enhanced keyboard functions.
    bool EnhancedKeyboard = false;
};
extern constinit KeyStateRecord KeyState;

// Waits for the next key from the keyboard or the mouse and sets ExtendedKey.
uint8_t GetKey();
// A key is waiting, or the mouse has a button down or is off its rest cell.
bool KeyReady();
// Reads and drops the keys in the keyboard buffer; returns at once when it is empty.
void FlushKeys();
bool DetectEnhancedKeyboard();
