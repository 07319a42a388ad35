// Delays, the speaker and the idle call of polling loops.
#pragma once

#include <cstdint>

namespace platform {

// What a polling loop waits for.
enum class WaitReason : uint8_t {
    Key,               // the key reader found no key
    DiskettePresence,  // the restart waits for the diskette to leave its drive
};

void DelayMilliseconds(uint16_t milliseconds);
void SpeakerOn(uint16_t hertz);
void SpeakerOff();
// Called once per round of a loop that waits on the user; gives the time slice away.
void IdleWait(WaitReason reason);

}  // namespace platform
