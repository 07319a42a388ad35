#include "toolkit/tones.h"

#include "platform/timer.h"

void PlayTone(uint16_t hertz, uint16_t milliseconds) {
    platform::SpeakerOn(hertz);
    platform::DelayMilliseconds(milliseconds);
    platform::SpeakerOff();
}

void Beep(uint8_t kind) {
    switch (kind) {
        case BeepAttention:
        case BeepAttentionAlso:
            PlayTone(897, 500);
            break;
        case BeepClick:
            PlayTone(3500, 25);
            break;
        default:
            break;
    }
}
