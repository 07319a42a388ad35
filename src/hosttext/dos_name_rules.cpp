#include "hosttext/dos_name_rules.h"

#include <cstring>
#include <stdexcept>

#include "hosttext/cp437.h"
#include "util/case_folding.h"

namespace hosttext {

namespace {

bool ForbiddenInName(unsigned char ch) {
    return ch < 0x20 || std::strchr("\"*+,/:;<=>?[\\]|", ch) != nullptr;
}

// The 11-character form DOS compares names in: name padded to 8, extension to 3.
std::string FcbForm(const std::string& name) {
    const size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto expand = [](std::string part, size_t width) {
        const size_t star = part.find('*');
        if (star != std::string::npos) {
            part = part.substr(0, star) + std::string(width, '?');
        }
        part.resize(width, ' ');
        return part.substr(0, width);
    };
    return expand(base, 8) + expand(ext, 3);
}

}  // namespace

bool NormalizeDosName(const std::string& raw, bool wildcards, std::string* name) {
    if (raw.empty()) {
        return false;
    }
    const size_t dot = raw.find('.');
    std::string base = raw.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : raw.substr(dot + 1);
    if (ext.find('.') != std::string::npos) {
        return false;
    }
    for (const std::string* part : {&base, &ext}) {
        for (unsigned char ch : *part) {
            if (ForbiddenInName(ch) && !(wildcards && (ch == '*' || ch == '?'))) {
                return false;
            }
        }
    }
    auto trimRight = [](std::string& part) {
        while (!part.empty() && part.back() == ' ') {
            part.pop_back();
        }
    };
    trimRight(base);
    trimRight(ext);
    if (base.empty() && !(wildcards && !ext.empty())) {
        return false;
    }
    base = UpperDos(base.substr(0, 8));
    ext = UpperDos(ext.substr(0, 3));
    *name = ext.empty() ? base : base + "." + ext;
    return true;
}

std::string UpperDos(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        ch = static_cast<char>(UpperCase(static_cast<unsigned char>(ch)));
    }
    return out;
}

bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
    const std::string p = FcbForm(pattern);
    const std::string n = FcbForm(name);
    for (size_t i = 0; i < 11; ++i) {
        if (p[i] != '?' && p[i] != n[i]) {
            return false;
        }
    }
    return true;
}

std::string DosNameOfHost(const std::filesystem::path& entry) {
    std::string name;
    try {
        if (!NormalizeDosName(Utf8ToCp437(entry.filename().string()), false, &name)) {
            return "";
        }
    } catch (const std::invalid_argument&) {
        return "";
    }
    return name;
}

}  // namespace hosttext
