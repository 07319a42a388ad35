#include "fuzz_pc.h"
#include "core/installer_end.h"

#include <cstdio>

#include "app/main_flow.h"
#include "core/installer_state.h"
#include "fuzz_input.h"
#include "platform/program_entry.h"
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

FuzzPc::End FuzzPc::Install() {
    std::vector<DriveFiles> disksBefore;
    for (const auto& disk : disks) {
        disksBefore.push_back(FilesBelow(disk));
    }
    const auto before = FilesBelow(c);
    const End end = Run([] { ProgramMain(); });
    FUZZ_CHECK(end != End::Returned);
    FUZZ_CHECK(end != End::Exit || code == 0 || code == ExitInstallFailed ||
               code == ExitInstallAborted || code == 255);
    // A target on the diskette drive is the user's choice.
    std::vector<std::string> problems;
    for (size_t i = 0; i < disks.size(); ++i) {
        for (const std::string& problem :
             ForbiddenChanges(disksBefore[i], FilesBelow(disks[i]),
                              TargetBelow(CoreState.TargetDirectory, 'A'))) {
            problems.push_back("diskette " + std::to_string(i + 1) + ": " + problem);
        }
    }
    for (const std::string& problem :
         ForbiddenChanges(before, FilesBelow(c), TargetBelow(CoreState.TargetDirectory, 'C'))) {
        problems.push_back(problem);
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    FUZZ_CHECK(problems.empty());
    return end;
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
