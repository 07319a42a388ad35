// The mouse driver (INT 33h). Coordinates are the driver's virtual pixels, 8 per text cell; in
// a text mode the driver gives them rounded down to the cell's first pixel.
#pragma once

#include <cstdint>

namespace platform {

// The offset word of the INT 33h entry of the vector table (0000:00CC); 0 means no driver.
uint16_t MouseVectorOffset();
uint16_t MouseReset();  // 00h: the status word, 0 when no mouse answered
void MouseGetState(uint16_t* buttons, uint16_t* x, uint16_t* y);  // 03h
// 05h: how often the button (0 left, 1 right, 2 middle) went down since the last call for it.
uint16_t MousePresses(uint16_t button);
void MouseSetPosition(uint16_t x, uint16_t y);                     // 04h
void MouseSetMickeyRatio(uint16_t horizontal, uint16_t vertical);  // 0Fh: mickeys per 8 pixels

}  // namespace platform
