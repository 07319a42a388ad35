#include "drive_changes.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"

namespace fs = std::filesystem;

namespace {

bool IsSystemFile(const std::string& name) {
    return name == "CONFIG.SYS" || name == "CONFIG.OLD" || name == "AUTOEXEC.BAT" ||
           name == "AUTOEXEC.OLD";
}

// The target directory, the directories that lead to it and everything below it.
bool OnTargetPath(const std::string& name, const std::string& target) {
    return target.empty() || target == name || target.rfind(name + "/", 0) == 0 ||
           name.rfind(target + "/", 0) == 0;
}

}  // namespace

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

DriveFiles FilesBelow(const fs::path& directory) {
    DriveFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        const std::string name = fs::relative(entry.path(), directory).string();
        files[name] = entry.is_directory() ? "<dir>" : ReadHostFile(entry.path());
    }
    return files;
}

std::string TargetBelow(const Text& targetText, char driveLetter) {
    const std::string target(reinterpret_cast<const char*>(targetText.chars), targetText.Length());
    const bool drive = target.size() >= 2 && target[1] == ':';
    const char letter = drive ? static_cast<char>(std::toupper(target[0])) : 'C';
    if (letter != driveLetter) {
        return "?";
    }
    std::string below;
    size_t start = drive ? 2 : 0;
    while (start <= target.size()) {
        const size_t end = std::min(target.find('\\', start), target.size());
        std::string name;
        if (end > start &&
            hosttext::NormalizeDosName(target.substr(start, end - start), false, &name)) {
            below += (below.empty() ? "" : "/") + hosttext::Cp437ToUtf8(name);
        }
        start = end + 1;
    }
    return below;
}

std::vector<std::string> ForbiddenChanges(const DriveFiles& before, const DriveFiles& after,
                                          const std::string& target) {
    std::vector<std::string> problems;
    auto allowed = [&](const std::string& name) {
        return IsSystemFile(name) || OnTargetPath(name, target);
    };
    for (const auto& [name, bytes] : after) {
        auto was = before.find(name);
        if ((was == before.end() || was->second != bytes) && !allowed(name)) {
            problems.push_back((was == before.end() ? "added " : "changed ") + name);
        }
    }
    for (const auto& [name, bytes] : before) {
        if (after.count(name) == 0 && !allowed(name)) {
            problems.push_back("removed " + name);
        }
    }
    for (const std::string name : {"CONFIG", "AUTOEXEC"}) {
        const std::string system = name + (name == "CONFIG" ? ".SYS" : ".BAT");
        const auto wasOld = before.find(name + ".OLD");
        const auto nowOld = after.find(name + ".OLD");
        const bool written =
            nowOld != after.end() && (wasOld == before.end() || wasOld->second != nowOld->second);
        if (written && (before.count(system) == 0 || before.at(system) != nowOld->second)) {
            problems.push_back(name + ".OLD is not the old " + system);
        }
    }
    return problems;
}
