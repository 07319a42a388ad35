#include "toolkit/keyboard.h"

#include "platform/bios_keyboard.h"
#include "platform/timer.h"
#include "toolkit/mouse.h"

constinit KeyStateRecord KeyState;

namespace {

bool KeyboardKeyWaiting() {
    uint16_t key = 0;
    return KeyState.EnhancedKeyboard ? platform::BiosEnhancedKeyWaiting(&key)
                                     : platform::BiosKeyWaiting(&key);
}

bool MouseWantsAttention() {
    const MouseReading reading = ReadMouse();
    return reading.buttons != 0 || reading.column != MouseRestColumn || reading.row != MouseRestRow;
}

// Two buttons pressed within 50 ms of each other count as pressed together (the presses stay
// in the reading until the key is made, so the second reading holds the first); the key comes
// when all of them are released. Returns the key word, or 0 when the mouse gave no key.
uint16_t MouseKey() {
    const MouseReading reading = ReadMouse();
    if (reading.buttons != 0) {
        platform::DelayMilliseconds(50);
        const uint16_t word = MouseButtonKey(ReadMouse().buttons);
        // Presses while a button is held belong to this key.
        for (;;) {
            MouseState.PressedButtons = 0;
            if (ReadMouse().buttons == 0) {
                return word;
            }
            platform::IdleWait(platform::WaitReason::Key);
        }
    }
    return MouseMotionKey(reading);
}

uint8_t KeyboardKey() {
    if (KeyState.EnhancedKeyboard) {
        const uint16_t word = platform::BiosReadEnhancedKey();
        const uint8_t ch = word & 0xFF;
        if (ch == 0 || ch == 0xE0) {
            KeyState.ExtendedKey = true;
            return static_cast<uint8_t>((word >> 8) | 0x80);
        }
        return ch;
    }
    const uint16_t word = platform::BiosReadKey();
    if ((word & 0xFF) == 0) {
        // The scan code of an extended key is in the same word the BIOS returns.
        KeyState.ExtendedKey = true;
        return static_cast<uint8_t>((word >> 8) | 0x80);
    }
    return word & 0xFF;
}

}  // namespace

bool KeyReady() {
    if (MouseState.MousePresent && MouseWantsAttention()) {
        return true;
    }
    return KeyboardKeyWaiting();
}

uint8_t GetKey() {
    KeyState.ExtendedKey = false;
    // A mouse key wins over a key typed at the same time; that one stays in the buffer.
    for (;;) {
        const uint16_t word = MouseState.MousePresent ? MouseKey() : 0;
        if (word != 0) {
            PlaceMouse(MouseRestColumn, MouseRestRow);
            KeyState.ExtendedKey = (word >> 8) != 0;
            MouseState.LastMouseKey = word & 0xFF;
            return MouseState.LastMouseKey;
        }
        if (KeyboardKeyWaiting()) {
            return KeyboardKey();
        }
        platform::IdleWait(platform::WaitReason::Key);
    }
}

void FlushKeys() {
    uint16_t key = 0;
    while (platform::BiosKeyWaiting(&key)) {
        GetKey();
    }
}

bool DetectEnhancedKeyboard() {
    const uint8_t flags = platform::BiosShiftFlags();
    return platform::BiosExtendedShiftFlags(flags ^ 0xFF) == flags;
}
