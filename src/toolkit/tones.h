// Short tones on the PC speaker.
#pragma once

#include <cstdint>

// Durations are whole milliseconds, so that sounding a tone needs no floating point: a 386
// without a maths coprocessor runs the installer too.
void PlayTone(uint16_t hertz, uint16_t milliseconds);

constexpr uint8_t BeepAttention = 0;
constexpr uint8_t BeepAttentionAlso = 1;
constexpr uint8_t BeepNone = 2;
constexpr uint8_t BeepClick = 3;
// Kinds 0 and 1: 897 Hz for 500 ms; kind 3: 3500 Hz for 25 ms; any other: no sound.
void Beep(uint8_t kind);
