// The ends of the program. None of them returns.
#pragma once

#include <cstdint>

namespace platform {

// Runs at every end but the restart, the last one added first.
void AddExitHandler(void (*handler)());

// Runs at a Ctrl+Break before the break mark is written and the program ends with 255: what the
// program puts back for the user first (the screen, the current directory).
void SetBreakAction(void (*action)());

[[noreturn]] void ExitProgram(uint8_t code);
// Reports "Runtime error N at SSSS:OOOO." for the calling place and exits with code N.
[[noreturn]] void FatalIoError(uint16_t code);
// Jumps to the BIOS restart entry.
[[noreturn]] void RestartMachine();

}  // namespace platform
