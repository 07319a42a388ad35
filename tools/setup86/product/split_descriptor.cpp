#include "product/split_descriptor.h"

#include <cstdio>
#include <fstream>

#include "hosttext/dos_name_rules.h"
#include "install/split_join.h"
#include "product/dos_names.h"

namespace fs = std::filesystem;

namespace {

std::string Stem(const std::string& name) {
    return hosttext::UpperDos(name.substr(0, name.find('.')));
}

}  // namespace

std::string DescriptorName(const std::string& joinedName) {
    return Stem(joinedName) + ".SI";
}

std::string PartName(const std::string& joinedName, int part) {
    char extension[16];  // room for any int, though parts count from 1 to 99
    std::snprintf(extension, sizeof extension, ".P%02d", part);
    return Stem(joinedName) + extension;
}

std::string SplitDescriptor(const std::string& joinedName, int32_t timeStamp,
                            const std::vector<std::string>& parts) {
    std::string text = std::string(SplitHeaderText) + "\r\n" + joinedName + "\r\n" +
                       std::to_string(timeStamp) + "\r\n" + std::to_string(parts.size()) + "\r\n";
    for (const std::string& part : parts) {
        text += part + "\r\n";
    }
    return text;
}

bool IsDescriptorName(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".SI") == 0;
}

HostDescriptor ReadHostDescriptor(const fs::path& file) {
    HostDescriptor descriptor;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    if (lines.empty() || lines[0] != SplitHeaderText) {
        descriptor.problem = "its first line is not \"" + std::string(SplitHeaderText) + "\"";
        return descriptor;
    }
    if (lines.size() < 5) {
        descriptor.problem = "it lists no parts";
        return descriptor;
    }
    descriptor.joined = lines[1];
    descriptor.parts.assign(lines.begin() + 4, lines.end());
    size_t at = 0;
    for (const std::string& name : lines) {
        if (&name == &lines[0] || &name == &lines[2] || &name == &lines[3]) {
            continue;
        }
        const std::string problem = DosNameProblem(name, at);
        if (!problem.empty()) {
            descriptor.problem =
                "line " + std::to_string(&name - lines.data() + 1) + ": " + problem;
            return descriptor;
        }
    }
    for (const std::string& part : descriptor.parts) {
        if (!fs::is_regular_file(file.parent_path() / part)) {
            descriptor.problem = "its part " + part + " is not beside it";
            return descriptor;
        }
    }
    return descriptor;
}
