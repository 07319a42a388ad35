#include "product/dos_names.h"

#include <cstring>

#include "util/dos_device_names.h"

namespace {

bool LegalCharacter(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch >= 128 || (ch != 0 && std::strchr("!#$%&'()-@^_`{}~", ch) != nullptr);
}

}  // namespace

std::string DosNameProblem(const std::string& name, size_t& at) {
    at = 0;
    if (name.empty()) {
        return "a file name is 1 to 8 characters, a dot and up to 3 more";
    }
    const size_t dot = name.find('.');
    const size_t baseLength = dot == std::string::npos ? name.size() : dot;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i == dot) {
            continue;
        }
        if (!LegalCharacter(static_cast<unsigned char>(name[i]))) {
            at = i;
            return std::string("\"") + name[i] + "\" is not a character of DOS file names";
        }
    }
    if (baseLength == 0 || baseLength > 8) {
        at = baseLength > 8 ? 8 : 0;
        return "\"" + name + "\" is no 8.3 name: 1 to 8 characters before the dot";
    }
    if (dot != std::string::npos && (name.size() - dot - 1 > 3 || name.size() == dot + 1)) {
        at = dot;
        return "\"" + name + "\" is no 8.3 name: 1 to 3 characters after the dot";
    }
    return DeviceNameProblem(name);
}

std::string DeviceNameProblem(const std::string& name) {
    if (dos_devices::IsDeviceName(name.c_str())) {
        return "\"" + name + "\" is the name of a DOS device, which DOS opens instead of a file";
    }
    return "";
}

std::string DosPathProblem(const std::string& path, size_t& at) {
    size_t start = 0;
    while (true) {
        const size_t end = path.find('\\', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part != "." && part != "..") {
            const std::string problem = DosNameProblem(part, at);
            if (!problem.empty()) {
                at += start;
                return problem;
            }
        }
        if (end == std::string::npos) {
            return "";
        }
        start = end + 1;
    }
}
