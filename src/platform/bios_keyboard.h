// BIOS keyboard services (INT 16h). A keystroke is a word: scan code high, character low.
#pragma once

#include <cstdint>

namespace platform {

uint16_t BiosReadKey();                      // 00h
bool BiosKeyWaiting(uint16_t* key);          // 01h: leaves the key in the buffer
uint8_t BiosShiftFlags();                    // 02h
uint16_t BiosReadEnhancedKey();              // 10h
bool BiosEnhancedKeyWaiting(uint16_t* key);  // 11h
// Function 12h with AL preloaded; a BIOS without it leaves the preloaded value.
uint8_t BiosExtendedShiftFlags(uint8_t preload);

}  // namespace platform
