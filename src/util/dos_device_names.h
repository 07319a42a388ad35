// The names under which DOS opens one of its devices instead of a file, whatever the extension
// and the directory: a file or directory of such a name is never written or found. Header-only
// and self-contained, so that the installer's programs, the simulated PC and the host tool all
// hold names to the one rule.
#pragma once

namespace dos_devices {

// Each name ends in a zero; '#' stands for a digit 1 to 9.
inline constexpr char Names[] = "CON\0PRN\0AUX\0NUL\0COM#\0LPT#\0CLOCK$";

constexpr bool EndsComponent(char ch) {
    return ch == 0 || ch == '.' || ch == '\\' || ch == '/';
}

// The path component at name (up to a zero or a backslash) by the part before its first dot,
// letters of either case.
constexpr bool IsDeviceName(const char* name) {
    for (const char* device = Names; device < Names + sizeof Names; ++device) {
        const char* at = name;
        while (*device != 0 &&
               (*device == '#' ? *at >= '1' && *at <= '9'
                               : *at == *device || (*device >= 'A' && (*at ^ 0x20) == *device))) {
            ++device;
            ++at;
        }
        if (*device == 0 && EndsComponent(*at)) {
            return true;
        }
        while (*device != 0) {
            ++device;
        }
    }
    return false;
}

// A zero-terminated path of components separated by backslashes (or slashes): true when any
// is a device name.
constexpr bool HasDeviceName(const char* path) {
    for (const char* component = path;; ++path) {
        if (*path == 0 || *path == '\\' || *path == '/') {
            if (IsDeviceName(component)) {
                return true;
            }
            if (*path == 0) {
                return false;
            }
            component = path + 1;
        }
    }
}

}  // namespace dos_devices
