#include "product/dos_names.h"

#include <cstring>

#include "hosttext/cp437.h"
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
        return "\"" + hosttext::Cp437ToUtf8(name) +
               "\" is no 8.3 name: 1 to 8 characters before the dot";
    }
    if (dot != std::string::npos && (name.size() - dot - 1 > 3 || name.size() == dot + 1)) {
        at = dot;
        return "\"" + hosttext::Cp437ToUtf8(name) +
               "\" is no 8.3 name: 1 to 3 characters after the dot";
    }
    return DeviceNameProblem(name);
}

std::string DeviceNameProblem(const std::string& name) {
    if (dos_devices::IsDeviceName(name.c_str())) {
        return "\"" + hosttext::Cp437ToUtf8(name) +
               "\" is the name of a DOS device, which DOS opens instead of a file";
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

size_t BeyondAscii(const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80) {
            return i;
        }
    }
    return std::string::npos;
}

std::string AsciiName(const std::string& name) {
    // The plain letters of code page 437's letters from 0x80 (Ç) to 0xA5 (Ñ).
    constexpr char Plain[] = "CUEAAAACEEEIIIAAEAAOOOUUYOU____FAIOUNN";
    static_assert(sizeof Plain - 1 == 0xA6 - 0x80);
    std::string ascii = name;
    for (char& ch : ascii) {
        const unsigned char code = static_cast<unsigned char>(ch);
        ch = code < 0x80 ? ch : code < 0xA6 ? Plain[code - 0x80] : code == 0xE1 ? 'S' : '_';
    }
    return ascii;
}
