// The names under which DOS opens one of its devices instead of a file, whatever the extension
// and the directory: a file or directory of such a name is never written or found. Header-only
// and self-contained, so that the installer's programs, the simulated PC and the host tool all
// hold names to the one rule.
#pragma once

#include <cstddef>

namespace dos_devices {

// One path component of length characters (no terminating zero needed): the part before its
// first dot against the device names, letters of either case.
constexpr bool IsDeviceName(const char* name, size_t length) {
    size_t base = 0;
    while (base < length && name[base] != '.') {
        ++base;
    }
    const auto is = [&](const char* device, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const char ch = name[i];
            if ((ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch) != device[i]) {
                return false;
            }
        }
        return true;
    };
    if (base == 3) {
        return is("CON", 3) || is("PRN", 3) || is("AUX", 3) || is("NUL", 3);
    }
    if (base == 4) {
        return (is("COM", 3) || is("LPT", 3)) && name[3] >= '1' && name[3] <= '9';
    }
    return base == 6 && is("CLOCK$", 6);
}

// A path of components separated by backslashes (or slashes): true when any is a device name.
constexpr bool HasDeviceName(const char* path, size_t length) {
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || path[i] == '\\' || path[i] == '/') {
            if (IsDeviceName(path + start, i - start)) {
                return true;
            }
            start = i + 1;
        }
    }
    return false;
}

}  // namespace dos_devices
