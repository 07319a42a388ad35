// The simulated mouse and its driver, as a DOS mouse driver behaves in a text mode.
#pragma once

#include <cstdint>

namespace sim {

class Mouse {
  public:
    bool driverInstalled = true;  // the INT 33h vector is set and the reset answers
    // The pointer in the driver's virtual pixels; function 3 gives them rounded down to the
    // first pixel of their text cell.
    uint16_t x = 320;
    uint16_t y = 100;
    uint16_t mickeysX = 8;  // mickeys per 8 pixels, as function 0Fh sets them
    uint16_t mickeysY = 16;
    int resets = 0;
    uint64_t reads = 0;
    uint64_t placements = 0;  // function 4 calls: the key reader re-centres after each mouse key
    // The user has moved the mouse or used a button since the pointer was last placed.
    bool touched = false;

    // Function 0: the pointer to the middle of the screen, no button down, no press counted.
    void Reset();
    // A quick click: the buttons go down and come up again before the program reads the mouse,
    // so that only the driver's press counts tell of it.
    void Click(uint16_t pressed);
    // A person's buttons going down and coming up; the driver counts each press.
    void Press(uint16_t pressed);
    void Release(uint16_t released);
    // Moves by whole text cells: the mickeys of that many cells at the ratio the program set.
    void MoveCells(int columns, int rows);
    // Moves by mickeys: the driver turns them into pixels at its ratio, keeps the remainder, and
    // holds the pointer on the 640 by 200 screen.
    void Move(int mickeysRight, int mickeysDown);
    // What function 3 reports.
    void Read(uint16_t* outButtons, uint16_t* outX, uint16_t* outY);
    // Function 5: the presses of the button (0 left, 1 right, 2 middle) since its last call.
    uint16_t TakePresses(uint16_t button);

  private:
    uint16_t buttons_ = 0;
    uint16_t presses_[3] = {};
    int restX_ = 0;  // mickeys below one pixel, kept for the next motion
    int restY_ = 0;
};

}  // namespace sim
