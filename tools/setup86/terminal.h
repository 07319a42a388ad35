// The simulated screen shown in a terminal, and the terminal's keys typed on the simulated
// keyboard: the installer run by a person.
#pragma once

#include <string>

namespace sim {
class SimPc;
}

class Terminal {
  public:
    // Throws std::runtime_error when the terminal is smaller than 80 by 25.
    explicit Terminal(sim::SimPc& pc);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // A wait (0) reads a key; a pause shows the screen for that long, taking a key typed in it.
    void Serve(int milliseconds);

  private:
    void Draw();
    void Type(int kind, unsigned int key);
    sim::SimPc& pc_;
    int lastDiskette_ = 1;
};
