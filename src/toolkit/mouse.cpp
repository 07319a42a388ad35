#include "toolkit/mouse.h"

#include "platform/mouse_driver.h"
#include "toolkit/key_codes.h"

constinit MouseStateRecord MouseState;

namespace {

constexpr uint16_t ExtendedWord = 0x0100;

// Key words by button state 1..7 (bit 0 left, bit 1 right, bit 2 middle), then the motions.
constexpr uint16_t MouseKeyMap[11] = {
    Key::Enter,
    Key::Esc,
    ExtendedWord | Key::F1,
    ExtendedWord | Key::F1,
    ExtendedWord | Key::F1,
    ExtendedWord | Key::F1,
    ExtendedWord | Key::F1,
    ExtendedWord | Key::Up,
    ExtendedWord | Key::Down,
    ExtendedWord | Key::Left,
    ExtendedWord | Key::Right,
};
constexpr int MouseUp = 7;
constexpr int MouseDown = 8;
constexpr int MouseLeft = 9;
constexpr int MouseRight = 10;

}  // namespace

MouseReading ReadMouse() {
    uint16_t buttons = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    platform::MouseGetState(&buttons, &x, &y);
    // A click that went down and up between two reads is known only by the driver's count.
    for (uint16_t button = 0; button < 3; ++button) {
        if (platform::MousePresses(button) != 0) {
            MouseState.PressedButtons =
                static_cast<uint8_t>(MouseState.PressedButtons | 1 << button);
        }
    }
    return {static_cast<uint8_t>((buttons | MouseState.PressedButtons) & 7),
            static_cast<uint16_t>(x / 8 + 1), static_cast<uint16_t>(y / 8 + 1)};
}

// The middle of the cell, so that a move by half a cell either way leaves it.
void PlaceMouse(uint16_t column, uint16_t row) {
    platform::MouseSetPosition(static_cast<uint16_t>(column * 8 - 4),
                               static_cast<uint16_t>(row * 8 - 4));
}

bool DetectMouse() {
    if (platform::MouseVectorOffset() == 0) {
        return false;
    }
    return platform::MouseReset() != 0;
}

void SetMouseSpeed(uint16_t horizontal, uint16_t vertical) {
    platform::MouseSetMickeyRatio(horizontal, vertical);
}

uint16_t MouseButtonKey(uint8_t buttons) {
    // State 1 takes entry 0; 0 means no key.
    return buttons >= 1 && buttons <= 7 ? MouseKeyMap[buttons - 1] : 0;
}

uint16_t MouseMotionKey(const MouseReading& reading) {
    int entry = -1;
    const bool right = reading.column >= MouseRestColumn + 1;
    const bool left = reading.column <= MouseRestColumn - 1;
    const bool down = reading.row >= MouseRestRow + 1;
    const bool up = reading.row <= MouseRestRow - 1;
    // A diagonal move keeps the direction the mouse went last.
    if (MouseState.LastMouseKey == Key::Right || MouseState.LastMouseKey == Key::Left) {
        entry = right ? MouseRight : left ? MouseLeft : down ? MouseDown : up ? MouseUp : -1;
    } else {
        entry = down ? MouseDown : up ? MouseUp : right ? MouseRight : left ? MouseLeft : -1;
    }
    return entry < 0 ? 0 : MouseKeyMap[entry];
}
