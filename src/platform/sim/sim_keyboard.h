// The simulated BIOS keyboard buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace sim {

class Keyboard {
  public:
    // The BIOS ring of 16 words holds 15 keystrokes.
    static constexpr size_t Capacity = 15;

    bool enhancedBios = true;  // offers functions 10h, 11h and 12h
    uint8_t shiftFlags = 0;

    // Puts a keystroke into the buffer; false (and the BIOS's beep) when it is full.
    bool Type(uint16_t word);
    bool Empty() const { return keys_.empty(); }
    uint16_t Front() const { return keys_.front().word; }
    uint16_t Take();
    void Drop();
    // Whether the keystroke with this serial is still waiting.
    bool Holds(uint64_t serial) const;
    uint64_t LastSerial() const { return nextSerial_ - 1; }

  private:
    struct Entry {
        uint16_t word;
        uint64_t serial;
    };
    std::deque<Entry> keys_;
    uint64_t nextSerial_ = 1;
};

}  // namespace sim
