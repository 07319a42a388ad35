// Virtual time: waits cost nothing, and events can be scheduled at a moment of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace sim {

class Clock {
  public:
    uint64_t now = 0;  // milliseconds since the start

    void At(uint64_t when, std::function<void()> event);
    // Moves time on, running the events that fall due on the way; returns how many ran.
    int Advance(uint64_t milliseconds);
    bool HasPendingEvents() const { return !events_.empty(); }

  private:
    std::multimap<uint64_t, std::function<void()>> events_;
};

}  // namespace sim
