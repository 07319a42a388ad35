#include "platform/sim/sim_mouse.h"

namespace sim {

namespace {

// Adds mickeys to a coordinate at the ratio of mickeys per 8 pixels, keeping what is left.
uint16_t Advance(uint16_t at, int mickeys, uint16_t ratio, int* rest, int limit) {
    const int perEight = ratio == 0 ? 8 : ratio;
    const int total = *rest + mickeys * 8;
    const int pixels = total / perEight;
    *rest = total - pixels * perEight;
    int moved = at + pixels;
    moved = moved < 0 ? 0 : (moved > limit ? limit : moved);
    return static_cast<uint16_t>(moved);
}

}  // namespace

void Mouse::Click(uint16_t pressed) {
    buttons = pressed;
    clickReadsLeft_ = 2;
    touched = true;
}

void Mouse::Press(uint16_t button) {
    buttons |= button;
    readsAtPress_ = reads;
    touched = true;
}

void Mouse::Release(uint16_t button) {
    if (reads == readsAtPress_ && (buttons & button) != 0) {
        clickReadsLeft_ = 2;
        return;
    }
    buttons &= static_cast<uint16_t>(~button);
}

void Mouse::MoveCells(int columns, int rows) {
    Move(columns * mickeysX, rows * mickeysY);
}

void Mouse::Move(int mickeysRight, int mickeysDown) {
    x = Advance(x, mickeysRight, mickeysX, &restX_, 639);
    y = Advance(y, mickeysDown, mickeysY, &restY_, 199);
    touched = true;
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
