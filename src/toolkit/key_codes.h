// Key codes as GetKey gives them: a character's code, or an extended key's scan code with bit 7
// set (then ExtendedKey is true).
#pragma once

#include <cstdint>

namespace Key {
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
constexpr uint8_t Space = 32;
constexpr uint8_t ShiftTab = 0x8F;
constexpr uint8_t F1 = 0xBB;
constexpr uint8_t F4 = 0xBE;
constexpr uint8_t F5 = 0xBF;
constexpr uint8_t F6 = 0xC0;
constexpr uint8_t F10 = 0xC4;
constexpr uint8_t Home = 0xC7;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t PgUp = 0xC9;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t End = 0xCF;
constexpr uint8_t Down = 0xD0;
constexpr uint8_t PgDn = 0xD1;
constexpr uint8_t Ins = 0xD2;
constexpr uint8_t Del = 0xD3;
constexpr uint8_t ShiftF1 = 0xD4;
constexpr uint8_t AltF10 = 0xF1;
constexpr uint8_t CtrlLeft = 0xF3;
constexpr uint8_t CtrlRight = 0xF4;
constexpr uint8_t CtrlEnd = 0xF5;
constexpr uint8_t CtrlPgDn = 0xF6;
constexpr uint8_t CtrlHome = 0xF7;
constexpr uint8_t CtrlPgUp = 0x84;
}  // namespace Key
