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
    uint16_t mickeysX = 8;
    uint16_t mickeysY = 16;
    int resets = 0;
    uint64_t reads = 0;
    uint64_t placements = 0;  // function 4 calls: the key reader re-centres after each mouse key

    // A click: the buttons stay down for the read that first sees them and one more, then they
    // are released, so that the key reader sees them held and then let go.
    void Click(uint16_t pressed);
    bool Clicking() const { return clickReadsLeft_ > 0; }
    // Moves by whole text cells (8 virtual pixels each), kept on the 640 by 200 screen.
    void MoveCells(int columns, int rows);
    // What function 3 reports; advances a click.
    void Read(uint16_t* outButtons, uint16_t* outX, uint16_t* outY);

  private:
    int clickReadsLeft_ = 0;
};

}  // namespace sim
