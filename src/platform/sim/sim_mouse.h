// The simulated mouse and its driver.
#pragma once

#include <cstdint>

namespace sim {

class Mouse {
  public:
    bool driverInstalled = true;  // the INT 33h vector is set and the reset answers
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t buttons = 0;
    uint16_t mickeysX = 8;  // mickeys per 8 pixels, as function 0Fh sets them
    uint16_t mickeysY = 16;
    int resets = 0;
    uint64_t reads = 0;
    uint64_t placements = 0;  // function 4 calls: the key reader re-centres after each mouse key
    // The user has moved the mouse or used a button since the pointer was last placed.
    bool touched = false;

    // A click: the buttons stay down for the read that first sees them and one more, then they
    // are released, so that the key reader sees them held and then let go.
    void Click(uint16_t pressed);
    bool Clicking() const { return clickReadsLeft_ > 0; }
    // A person's button going down and coming up. A button let go before any read saw it down
    // is let go as a click is, so that no press is lost between two reads.
    void Press(uint16_t button);
    void Release(uint16_t button);
    // Moves by whole text cells: the mickeys of that many cells at the ratio the program set.
    void MoveCells(int columns, int rows);
    // What function 3 reports; advances a click.
    void Read(uint16_t* outButtons, uint16_t* outX, uint16_t* outY);

  private:
    // The mouse's motion counters: the driver turns mickeys into pixels by its ratio, keeps
    // the remainder, and holds the pointer on the 640 by 200 screen.
    void Move(int mickeysRight, int mickeysDown);

    int clickReadsLeft_ = 0;
    uint64_t readsAtPress_ = 0;
    int restX_ = 0;  // mickeys below one pixel, kept for the next motion
    int restY_ = 0;
};

}  // namespace sim
