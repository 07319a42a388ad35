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

void Mouse::Reset() {
    ++resets;
    x = 320;
    y = 100;
    buttons_ = 0;
    for (uint16_t& count : presses_) {
        count = 0;
    }
}

void Mouse::Click(uint16_t pressed) {
    Press(pressed);
    Release(pressed);
}

void Mouse::Press(uint16_t pressed) {
    for (int button = 0; button < 3; ++button) {
        const uint16_t bit = static_cast<uint16_t>(1 << button);
        if ((pressed & bit) != 0 && (buttons_ & bit) == 0) {
            ++presses_[button];
        }
    }
    buttons_ |= pressed & 7;
    touched = true;
}

void Mouse::Release(uint16_t released) {
    buttons_ &= static_cast<uint16_t>(~released);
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
    *outButtons = buttons_;
    *outX = static_cast<uint16_t>(x & ~7);
    *outY = static_cast<uint16_t>(y & ~7);
}

uint16_t Mouse::TakePresses(uint16_t button) {
    if (button > 2) {
        button = 2;
    }
    const uint16_t count = presses_[button];
    presses_[button] = 0;
    return count;
}

}  // namespace sim
