#include "fuzz_pc.h"

#include "fuzz_input.h"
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
