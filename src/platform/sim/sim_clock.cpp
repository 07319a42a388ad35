#include "platform/sim/sim_clock.h"

namespace sim {

void Clock::At(uint64_t when, std::function<void()> event) {
    events_.emplace(when, std::move(event));
}

int Clock::Advance(uint64_t milliseconds) {
    const uint64_t end = now + milliseconds;
    int ran = 0;
    while (!events_.empty() && events_.begin()->first <= end) {
        auto first = events_.begin();
        if (first->first > now) {
            now = first->first;
        }
        auto event = std::move(first->second);
        events_.erase(first);
        event();
        ++ran;
    }
    now = end;
    return ran;
}

}  // namespace sim
