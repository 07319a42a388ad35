#include "platform/sim/sim_mouse.h"

namespace sim {

void Mouse::Click(uint16_t pressed) {
    buttons = pressed;
    clickReadsLeft_ = 2;
}

void Mouse::MoveCells(int columns, int rows) {
    int newX = x + columns * 8;
    int newY = y + rows * 8;
    newX = newX < 0 ? 0 : (newX > 639 ? 639 : newX);
    newY = newY < 0 ? 0 : (newY > 199 ? 199 : newY);
    x = static_cast<uint16_t>(newX);
    y = static_cast<uint16_t>(newY);
}

void Mouse::Read(uint16_t* outButtons, uint16_t* outX, uint16_t* outY) {
    ++reads;
    *outButtons = buttons;
    *outX = x;
    *outY = y;
    if (clickReadsLeft_ > 0 && --clickReadsLeft_ == 0) {
        buttons = 0;
    }
}

}  // namespace sim
