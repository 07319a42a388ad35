// The simulated drives' fault injector: makes chosen DOS file operations fail, so that tests
// and scenarios reach the installer's error paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace sim {

// Makes a DOS file operation fail. operation is one of the names below, or empty for any;
// pathContains is matched against the upper-cased full DOS path, empty for any. nth counts the
// operations that match, from 1: only that one fails; 0 makes every one fail.
// Operations: attributes setattributes findfirst mkdir rmdir chdir getcwd diskspace create open
// close read write delete rename settime.
struct Fault {
    std::string operation;
    std::string pathContains;
    int nth = 0;
    uint16_t code = platform::DosAccessDenied;
    int matched = 0;
};

// The error the faults give an operation on a full DOS path, 0 for none; each fault it meets
// up to the one that fails counts the operation.
uint16_t InjectedError(std::vector<Fault>& faults, const std::string& operation,
                       const std::string& dosPath);

}  // namespace sim
