/*
 * Queues key words first in, first out, giving each accepted one a new serial by which Holds can
 * find it; Take and Drop need a waiting key, so test Empty first.
 */
#include "platform/sim/sim_keyboard.h"

namespace sim {

bool Keyboard::Type(uint16_t word) {
    if (keys_.size() >= Capacity) {
        return false;
    }
    keys_.push_back({word, nextSerial_++});
    return true;
}

uint16_t Keyboard::Take() {
    const uint16_t word = keys_.front().word;
    keys_.pop_front();
    return word;
}

void Keyboard::Drop() {
    keys_.pop_front();
}

bool Keyboard::Holds(uint64_t serial) const {
    for (const Entry& entry : keys_) {
        if (entry.serial == serial) {
            return true;
        }
    }
    return false;
}

}  // namespace sim
