#include "fuzz_pc.h"

#include "app/main_flow.h"
#include "core/installer_state.h"
#include "fuzz_input.h"
#include "platform/program_entry.h"
#include "platform/sim/cp437.h"
#include "platform/sim/sim_disks.h"
#include "program_state.h"

namespace fs = std::filesystem;

FuzzPc::FuzzPc(int diskettes) {
    ResetModules();
    c = FreshDirectory("c");
    pc.disks.MapDrive('C', c);
    for (int i = 1; i <= diskettes; ++i) {
        disks.push_back(FreshDirectory("disk" + std::to_string(i)));
    }
    if (diskettes > 0) {
        pc.disks.MapDiskettes('A', disks);
    }
    pc.disks.currentDrive = 3;
    pc.environment["COMSPEC"] = "C:\\COMMAND.COM";
}

FuzzPc::End FuzzPc::Run(const std::function<void()>& body) {
    try {
        body();
    } catch (const sim::ProgramEnded& end) {
        code = end.code;
        switch (end.kind) {
            case sim::ProgramEnded::Kind::Exit:
                return End::Exit;
            case sim::ProgramEnded::Kind::FatalError:
                return End::FatalError;
            case sim::ProgramEnded::Kind::Restart:
                return End::Restart;
        }
    } catch (const sim::ScriptExhausted&) {
        return End::ScriptUsedUp;
    }
    return End::Returned;
}

namespace {

// The host path below drive C of the target directory, as TARGET/SUB with each name in the form
// DOS stores it; empty for the root, and "?" when the target is not on drive C. A target without
// a drive is taken from C:\, where the installer starts.
std::string TargetBelowC() {
    const std::string target(reinterpret_cast<const char*>(CoreState.TargetDirectory.chars),
                             CoreState.TargetDirectory.Length());
    const bool drive = target.size() >= 2 && target[1] == ':';
    if (drive && target[0] != 'C' && target[0] != 'c') {
        return "?";
    }
    std::string below;
    size_t start = drive ? 2 : 0;
    while (start <= target.size()) {
        const size_t end = std::min(target.find('\\', start), target.size());
        std::string name;
        if (end > start && sim::NormalizeDosName(target.substr(start, end - start), false, &name)) {
            below += (below.empty() ? "" : "/") + sim::Cp437ToUtf8(name);
        }
        start = end + 1;
    }
    return below;
}

bool IsSystemFile(const std::string& name) {
    return name == "CONFIG.SYS" || name == "CONFIG.OLD" || name == "AUTOEXEC.BAT" ||
           name == "AUTOEXEC.OLD";
}

}  // namespace

FuzzPc::End FuzzPc::Install() {
    std::vector<std::map<std::string, std::string>> disksBefore;
    for (const auto& disk : disks) {
        disksBefore.push_back(FilesBelow(disk));
    }
    const auto before = FilesBelow(c);
    const End end = Run([] { ProgramMain(); });
    FUZZ_CHECK(end != End::Returned);
    FUZZ_CHECK(end != End::Exit || code == 0 || code == 255);
    for (size_t i = 0; i < disks.size(); ++i) {
        FUZZ_CHECK(FilesBelow(disks[i]) == disksBefore[i]);
    }
    const auto after = FilesBelow(c);
    const std::string target = TargetBelowC();
    auto allowed = [&](const std::string& name) {
        if (IsSystemFile(name)) {
            return true;
        }
        // The target directory and the directories that lead to it are made.
        const std::string with = name + "/";
        return target.empty() || target == name || target.rfind(with, 0) == 0 ||
               name.rfind(target + "/", 0) == 0;
    };
    std::map<std::string, std::string> changed;
    for (const auto& [name, bytes] : after) {
        auto was = before.find(name);
        if (was == before.end() || was->second != bytes) {
            FUZZ_CHECK(allowed(name));
        }
    }
    for (const auto& [name, bytes] : before) {
        FUZZ_CHECK(after.count(name) == 1 || allowed(name));
    }
    for (const char* name : {"CONFIG", "AUTOEXEC"}) {
        const std::string system = std::string(name) + (name[0] == 'C' ? ".SYS" : ".BAT");
        const std::string old = std::string(name) + ".OLD";
        const auto wasOld = before.find(old);
        const auto nowOld = after.find(old);
        if (nowOld != after.end() && (wasOld == before.end() || wasOld->second != nowOld->second)) {
            FUZZ_CHECK(before.count(system) == 1 && before.at(system) == nowOld->second);
        }
    }
    return end;
}

std::map<std::string, std::string> FilesBelow(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        const std::string name = fs::relative(entry.path(), directory).string();
        files[name] = entry.is_directory() ? "<dir>" : ReadHostFile(entry.path());
    }
    return files;
}

std::vector<std::string> DosTextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    const size_t end = std::min(bytes.find('\x1A'), bytes.size());
    for (size_t at = 0; at < end;) {
        const size_t stop = std::min(bytes.find_first_of("\r\n", at), end);
        lines.push_back(bytes.substr(at, stop - at));
        at = stop + 1;
        if (stop < end && bytes[stop] == '\r' && at < end && bytes[at] == '\n') {
            ++at;
        }
    }
    return lines;
}
