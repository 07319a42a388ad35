// DOS version and the program's environment.
#pragma once

#include <cstdint>

namespace platform {

struct DosVersion {
    uint8_t major;
    uint8_t minor;
};

DosVersion DosGetVersion();  // 30h

// The value of an environment variable as a zero-terminated string of at most size - 1
// characters; false when the variable is not set.
bool DosGetEnvironment(const char* name, char* value, uint16_t size);

// The program's own file name as DOS stored it behind the environment strings (DOS 3 and later;
// false before).
bool DosGetProgramName(char* name, uint16_t size);

}  // namespace platform
