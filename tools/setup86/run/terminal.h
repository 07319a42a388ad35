// The simulated screen shown in a terminal, and the terminal's keys and mouse used on the
// simulated keyboard and mouse: the installer run by a person.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace sim {
class SimPc;
}

class Terminal {
  public:
    explicit Terminal(sim::SimPc& pc);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // A wait (0) reads a key; a pause shows the screen for that long, taking a key typed in it.
    // While the terminal is smaller than the screen, the simulated PC is held.
    void Serve(int milliseconds);

  private:
    // One change of the mouse, carried out at one round of the installer's polling so that
    // its reads see each of them.
    struct MouseChange {
        int columns = 0;
        int rows = 0;
        uint16_t pressed = 0;
        uint16_t released = 0;
    };

    bool Fits() const;
    void Draw();
    void DrawScreen();
    void DrawStatusLine();
    void DrawNotice();
    void Type(int kind, unsigned int key);
    void ChangeDiskette(int n);
    void NextDiskette();
    void TakeDisketteOut();
    void ReadMouseEvent();
    void ClickStatusLine(int column);
    void Apply(const MouseChange& change);
    void Act(const std::string& action);

    sim::SimPc& pc_;
    int lastDiskette_ = 1;
    bool mouse_ = false;
    bool pointerKnown_ = false;
    int pointerColumn_ = 0;
    int pointerRow_ = 0;
    std::deque<MouseChange> mouseChanges_;
    // The columns [from, to) of the status line's diskette buttons.
    std::pair<int, int> nextButton_;
    std::pair<int, int> outButton_;
};
