// The mouse as a second source of keys: buttons give Enter, Esc or F1, a move by one text cell
// from the rest position gives an arrow key. The pointer is never shown.
#pragma once

#include <cstdint>

struct MouseStateRecord {
    bool MousePresent = false;
    // The key the mouse produced last; 0 until it has produced one.
    uint8_t LastMouseKey = 0;
    // Buttons the driver counted presses of since the last mouse key (bit 0 left, bit 1 right,
    // bit 2 middle): a click shorter than the time between two reads.
    uint8_t PressedButtons = 0;
};
extern constinit MouseStateRecord MouseState;

constexpr uint8_t MouseRestColumn = 40;
constexpr uint8_t MouseRestRow = 13;

struct MouseReading {
    uint8_t
        buttons;  // down or pressed since the last mouse key: bit 0 left, bit 1 right, bit 2 middle
    uint16_t column;  // text cells counted from 1
    uint16_t row;
};

MouseReading ReadMouse();
void PlaceMouse(uint16_t column, uint16_t row);
bool DetectMouse();
void SetMouseSpeed(uint16_t horizontal, uint16_t vertical);
// The key word a mouse with no button down gives for its position: low byte the key, high byte
// the ExtendedKey value; 0 when the pointer is on its rest cell.
uint16_t MouseMotionKey(const MouseReading& reading);
// The key word of a button state 1..7.
uint16_t MouseButtonKey(uint8_t buttons);
