// The program's standard input and output through DOS, as a program started by the installer
// uses them: text goes to standard output through function 40h (DosWrite on StandardOutput),
// and a key is read through function 08h, so that the installer can capture and answer both.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint16_t StandardOutput = 1;
constexpr uint16_t StandardError = 2;

// Function 08h: a key from standard input, without echo.
[[nodiscard]] uint8_t DosReadKeyWithoutEcho();

}  // namespace platform
