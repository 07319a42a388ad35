// Every file operation of a complete installation failed in turn, each in its own run on the
// simulated PC, and then every file operation of a second installation of the same product onto
// the first one's result: with the DOS errors of a drive (150 write-protected, 152 not ready, 5
// access denied, 2 file not found, 3 path not found), and with the disk full from each write on.
// Whatever fails, the installation ends, with the exit code and message the failure calls for
// (212 for a failed installation, 213 where the user gave up at a diskette prompt);
// it changes nothing on drive C but the target directory and the system files, each of which is
// the old file or the whole new one, the .OLD file the old one byte for byte (on the second
// installation, which has nothing to change in them, the system files stay as the first left
// them and the .OLD files the user's own); and it says "Installation Complete" only when every
// file is in place. The tables of operations, errors and outcomes are printed. Then the
// uninstaller on the first installation's result, each of its operations failed in turn: each
// system file is the installed one or the whole one it writes, and no temporary file is left.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_program.h"
#include "archive_stub.h"
#include "core/install_definition.h"
#include "core/installer_end.h"
#include "drive_changes.h"
#include "pack/archive_packer.h"
#include "platform/dos_files.h"
#include "platform/program_entry.h"
#include "platform/sim/sim_pc.h"
#include "program_state.h"
#include "run/archive_program_kind.h"
#include "run/uninstaller_program.h"
#include "uninstaller_files.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t Esc = 0x011B;
constexpr uint16_t KeyN = 0x316E;
// A short write of the installer's own files is reported as a disk write error.
constexpr int DiskWriteError = 101;

const uint16_t SweptErrors[] = {platform::DosWriteProtected, platform::DosDriveNotReady,
                                platform::DosAccessDenied, platform::DosFileNotFound,
                                platform::DosPathNotFound};

std::string Bytes(const std::string& seed, size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) {
        bytes += seed[i % seed.size()];
    }
    return bytes;
}

void WriteHost(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The product on two diskettes: a copy-only file, a file split over both diskettes, an archive
// that unpacks two files, and a batch file run with an argument.
const std::map<std::string, std::string> Diskette1 = {
    {"README.TXT", Bytes("Read me first.\r\n", 2500)},
    {"DATA.SI",
     "Brisgow Software MULTIVOL Utility V1.00\r\nDATA.BIN\r\n483749285\r\n2\r\nDATA.P01\r\n"
     "DATA.P02\r\n"},
    {"DATA.P01", Bytes("first part ", 5000)},
};
const std::map<std::string, std::string> Diskette2 = {
    {"DATA.P02", Bytes("second part ", 3000)},
    {"SETUP.BAT", "@ECHO OFF\r\nMD LOGS\r\n"},
};
// What the archive holds.
const std::map<std::string, std::string> ArchiveFiles = {{"TOOL.COM", Bytes("tool ", 1500)},
                                                         {"HELP/TOOL.HLP", Bytes("help ", 700)}};

const char OldConfig[] = "DEVICE=C:\\DOS\\HIMEM.SYS\r\nfiles = 20\r\nSHELL=C:\\COMMAND.COM /P\r\n";
const char OldAutoexec[] = "@ECHO OFF\r\nPATH C:\\DOS\r\n";

void DefineProduct() {
    for (int n = 1; n <= FileEntryCount; ++n) {
        Definition.File(n) = {};
    }
    const struct {
        const char* name;
        const char* subDirectory;
        const char* question;
        uint8_t kind;
    } entries[] = {{"README.TXT", "", "", 'C'},
                   {"DATA.SI", "DATA", "", 'C'},
                   {"TOOLS.EXE", "BIN", "", KindArchive},
                   {"SETUP.BAT", "", "NOW", KindExecute}};
    int n = 0;
    for (const auto& entry : entries) {
        FileEntry& file = Definition.File(++n);
        file.FileName = entry.name;
        file.SubDirectory = entry.subDirectory;
        file.Question = entry.question;
        file.Kind = entry.kind;
    }
    Definition.DefaultDirectory = "C:\\APP";
    Definition.SpaceNeeded = "20000";
    Definition.FilesMinimum = "   30";
    Definition.BuffersMinimum = "   20";
    Definition.ConfigLines = {};
    Definition.ConfigLines.lines[0] = "DEVICE=C:\\APP\\DRV.SYS";
    Definition.AddToPath = FlagYes;
    Definition.RemarkOldLines = 'N';
    Definition.AutoexecLines = {};
    Definition.AutoexecLines.lines[0] = "CALL C:\\APP\\START.BAT";
    Definition.OfferReboot = FlagYes;
}

// The archive of the files, behind a small stand-in for the DOS program that bears its mark.
std::string PackArchive(const fs::path& folder) {
    for (const auto& [name, bytes] : ArchiveFiles) {
        WriteHost(folder / name, bytes);
    }
    uint64_t size = 0;
    const std::vector<unsigned char> packed = PackFolder(folder, ArchiveStub(), &size);
    return std::string(packed.begin(), packed.end());
}

struct Hung {};

bool IsFile(const std::string& bytes) {
    return bytes != "<dir>";
}

// One installation on a fresh simulated PC, answered by a user who reads the screen: Enter to
// every question but No to the restart, the diskette the screen asks for, and Esc at a diskette
// prompt that does not end within a minute.
struct InstallRun {
    DriveFiles c;  // drive C afterwards
    std::vector<DriveFiles> diskettes;
    std::vector<std::string> screens;  // at each key read, and at the end
    sim::ProgramEnded::Kind kind = sim::ProgramEnded::Kind::Exit;
    int code = -1;
    bool hung = false;
    bool gaveUp = false;
    std::vector<std::pair<std::string, std::string>> operations;

    bool Shows(const std::string& text) const {
        for (const std::string& screen : screens) {
            if (screen.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

class Installation {
  public:
    Installation()
        : root_(fs::temp_directory_path() / ("setup86-sweep-" + std::to_string(getpid()))),
          archive_(PackArchive(root_ / "tools")) {}
    ~Installation() { fs::remove_all(root_); }

    DriveFiles before;
    std::vector<DriveFiles> diskettesBefore;

    // fault: the operation to fail (from 1) with code; with code 0, the disk of that operation
    // (a write) is full from it on. 0: no fault. With earlier, drive C holds what an earlier
    // installation left instead of the user's files.
    InstallRun Install(int fault, uint16_t code, const DriveFiles* earlier = nullptr) {
        fs::remove_all(root_);
        const fs::path c = root_ / "c";
        const std::vector<fs::path> disks = {root_ / "disk1", root_ / "disk2"};
        for (const auto& [name, bytes] : Diskette1) {
            WriteHost(disks[0] / name, bytes);
        }
        for (const auto& [name, bytes] : Diskette2) {
            WriteHost(disks[1] / name, bytes);
        }
        WriteHost(disks[1] / "TOOLS.EXE", archive_);
        if (earlier == nullptr) {
            WriteHost(c / "CONFIG.SYS", OldConfig);
            WriteHost(c / "AUTOEXEC.BAT", OldAutoexec);
            WriteHost(c / "COMMAND.COM", "command interpreter");
            WriteHost(c / "DOS" / "HIMEM.SYS", "memory manager");
        } else {
            for (const auto& [name, bytes] : *earlier) {
                if (IsFile(bytes)) {
                    WriteHost(c / name, bytes);
                } else {
                    fs::create_directories(c / name);
                }
            }
        }
        before = FilesBelow(c);
        diskettesBefore = {FilesBelow(disks[0]), FilesBelow(disks[1])};

        ResetModules();
        DefineProduct();
        InstallRun run;
        {
            sim::SimPc pc;
            pc.disks.MapDrive('C', c);
            pc.disks.MapDiskettes('A', disks);
            pc.disks.currentDrive = 3;
            pc.environment["COMSPEC"] = "C:\\COMMAND.COM";
            pc.programKinds.push_back(ArchiveProgramKind());
            if (fault > 0 && code != 0) {
                pc.disks.faults.push_back({"", "", fault, code});
            }
            int count = 0;
            pc.disks.onOperation = [&](const std::string& operation, const std::string& path) {
                run.operations.emplace_back(operation, path);
                if (++count == fault && code == 0) {
                    pc.disks.SetFreeBytes(path.at(0), 0);
                }
            };
            auto screen = [&pc] {
                std::string text;
                for (const std::string& line : pc.screen.Lines()) {
                    text += line + "\n";
                }
                return text;
            };
            pc.onInputRead = [&] { run.screens.push_back(screen()); };
            uint64_t promptSince = 0;
            int calls = 0;
            pc.person = [&](uint16_t milliseconds) {
                // Virtual time is free: a run that goes on for hours of it hangs.
                if (++calls > 200000 || pc.clock.now > 4ull * 3600 * 1000) {
                    throw Hung{};
                }
                if (!pc.keyboard.Empty()) {
                    return;
                }
                const std::string now = screen();
                if (milliseconds == 0) {
                    promptSince = 0;
                    pc.keyboard.Type(now.find("Reboot your Computer System ?") != std::string::npos
                                         ? KeyN
                                         : Enter);
                    return;
                }
                if (!Answer(pc, now, disks)) {
                    promptSince = 0;
                    return;
                }
                if (promptSince == 0) {
                    promptSince = pc.clock.now;
                } else if (pc.clock.now - promptSince > 60000) {
                    pc.keyboard.Type(Esc);
                    run.gaveUp = true;
                    promptSince = 0;
                }
            };
            try {
                ProgramMain();
            } catch (const sim::ProgramEnded& end) {
                run.kind = end.kind;
                run.code = end.code;
            } catch (const Hung&) {
                run.hung = true;
            }
            run.screens.push_back(screen());
        }
        run.c = FilesBelow(c);
        run.diskettes = {FilesBelow(disks[0]), FilesBelow(disks[1])};
        return run;
    }

  private:
    // Does what a diskette prompt on the screen asks; false when none is shown.
    static bool Answer(sim::SimPc& pc, const std::string& screen,
                       const std::vector<fs::path>& disks) {
        auto after = [&screen](const std::string& label) {
            const size_t at = screen.find(label);
            return at == std::string::npos ? std::string() : screen.substr(at + label.size(), 20);
        };
        int wanted = -1;
        if (!after("Remove Disk ").empty()) {
            wanted = 0;
        } else if (const std::string place = after("Place Disk "); !place.empty()) {
            wanted = std::atoi(place.c_str());
        } else if (const std::string insert = after("Insert disk containing A:\\");
                   !insert.empty()) {
            const std::string name = insert.substr(0, insert.find(' '));
            for (size_t i = 0; i < disks.size(); ++i) {
                if (fs::exists(disks[i] / name)) {
                    wanted = static_cast<int>(i + 1);
                }
            }
        } else {
            return false;
        }
        if (wanted >= 0 && wanted <= static_cast<int>(disks.size()) &&
            pc.disks.Get('A').inserted != wanted) {
            pc.disks.Insert('A', wanted);
        }
        return true;
    }

    fs::path root_;
    std::string archive_;
};

// The outcome as the user saw it, in a few letters.
std::string Label(const InstallRun& run) {
    if (run.hung) {
        return "HANG";
    }
    if (run.kind == sim::ProgramEnded::Kind::FatalError) {
        return "F" + std::to_string(run.code);
    }
    if (run.kind == sim::ProgramEnded::Kind::Restart) {
        return "RESTART";
    }
    if (run.Shows("Installation Complete")) {
        return run.Shows("Cannot create CONFIG.SYS")     ? "ok/cfg"
               : run.Shows("Cannot create AUTOEXEC.BAT") ? "ok/aut"
                                                         : "ok";
    }
    if (run.Shows("Error - Cannot copy")) {
        return "copy";
    }
    if (run.Shows("Fatal Error During Decompression")) {
        return "unpack";
    }
    if (run.Shows("Disk Full During Decompression")) {
        return "full";
    }
    if (run.Shows("File not found : ") || run.Shows("Invalid file format")) {
        return "split";
    }
    if (run.Shows(" bytes - only ")) {
        return "space";
    }
    if (run.gaveUp) {
        return "esc";
    }
    return "?";
}

// The fatal error a failed operation calls for: its own error; a disk write error for a full
// disk; for a directory that could not be made, path not found where the installation changes
// into it.
int FatalErrorFor(const std::string& operation, uint16_t code) {
    return code == 0 ? DiskWriteError : operation == "mkdir" ? platform::DosPathNotFound : code;
}

// What is wrong with a run, given the run without a fault.
std::vector<std::string> Problems(const Installation& installation, const InstallRun& run,
                                  const InstallRun& clean, const std::string& operation,
                                  uint16_t code, bool second) {
    std::vector<std::string> problems;
    const std::string label = Label(run);
    if (label == "HANG" || label == "RESTART" || label == "?") {
        problems.push_back("ended as " + label);
    }
    if (run.kind == sim::ProgramEnded::Kind::FatalError) {
        if (run.code != FatalErrorFor(operation, code)) {
            problems.push_back("fatal error " + std::to_string(run.code));
        }
        if (run.screens.back().find("Runtime error " + std::to_string(run.code) + " at") ==
            std::string::npos) {
            problems.push_back("no report of the fatal error");
        }
    } else if (run.kind == sim::ProgramEnded::Kind::Exit &&
               run.code != (label.rfind("ok", 0) == 0 ? 0
                            : run.gaveUp              ? ExitInstallAborted
                                                      : ExitInstallFailed)) {
        problems.push_back("exit code " + std::to_string(run.code));
    }
    for (const std::string& problem : ForbiddenChanges(installation.before, run.c, "APP")) {
        problems.push_back(problem);
    }
    if (run.diskettes != installation.diskettesBefore) {
        problems.push_back("a diskette changed");
    }
    for (const std::string name : {"CONFIG.SYS", "AUTOEXEC.BAT"}) {
        const auto now = run.c.find(name);
        if (now == run.c.end() ||
            (now->second != installation.before.at(name) && now->second != clean.c.at(name))) {
            problems.push_back(name + " is neither the old nor the new one");
        }
    }
    if (second) {
        for (const auto& [name, bytes] :
             {std::pair{"CONFIG", OldConfig}, {"AUTOEXEC", OldAutoexec}}) {
            const auto saved = run.c.find(std::string(name) + ".OLD");
            if (saved == run.c.end() || saved->second != bytes) {
                problems.push_back(std::string(name) + ".OLD is not the user's file");
            }
        }
    }
    if (label.rfind("ok", 0) == 0) {
        for (const auto& [name, bytes] : clean.c) {
            const auto now = run.c.find(name);
            if (name.rfind("APP/", 0) == 0 && IsFile(bytes) &&
                (now == run.c.end() || now->second.size() != bytes.size())) {
                problems.push_back("complete without " + name + " as it should be");
            }
        }
    }
    return problems;
}

// One run of the sweep: operation n (from 1) failed with code, 0 for a full disk.
struct Cell {
    size_t n;
    uint16_t code;
    std::string label;
    std::vector<std::string> problems;
};

// Runs the cells in worker processes, each on drives of its own: every run is a whole
// installation, and they are many.
void RunCells(std::vector<Cell>& cells, const InstallRun& clean, const DriveFiles* earlier,
              const fs::path& results) {
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<pid_t> children;
    for (unsigned worker = 0; worker < workers; ++worker) {
        const pid_t child = fork();
        if (child != 0) {
            children.push_back(child);
            continue;
        }
        bool written = false;
        {
            Installation installation;
            std::ofstream out(results / std::to_string(worker));
            for (size_t i = worker; i < cells.size(); i += workers) {
                const Cell& cell = cells[i];
                const InstallRun run =
                    installation.Install(static_cast<int>(cell.n), cell.code, earlier);
                out << i << '\t' << Label(run);
                for (const std::string& problem :
                     Problems(installation, run, clean, clean.operations[cell.n - 1].first,
                              cell.code, earlier != nullptr)) {
                    out << '\t' << problem;
                }
                out << '\n';
            }
            written = static_cast<bool>(out);
        }
        // The worker ends here, without the test framework's end.
        _exit(written ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a worker failed";
    }
    for (unsigned worker = 0; worker < workers; ++worker) {
        std::ifstream in(results / std::to_string(worker));
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string field;
            std::getline(fields, field, '\t');
            Cell& cell = cells.at(std::stoul(field));
            std::getline(fields, cell.label, '\t');
            while (std::getline(fields, field, '\t')) {
                cell.problems.push_back(field);
            }
        }
    }
}

// Fails each file operation of the clean run in turn, with each error and a full disk from each
// write on, and prints the table; earlier: what drive C holds at the start, as for clean.
void Sweep(const InstallRun& clean, const DriveFiles* earlier) {
    std::vector<uint16_t> codes(std::begin(SweptErrors), std::end(SweptErrors));
    codes.push_back(0);
    std::vector<Cell> cells;
    for (size_t n = 1; n <= clean.operations.size(); ++n) {
        for (uint16_t code : codes) {
            if (code != 0 || clean.operations[n - 1].first == "write") {
                cells.push_back({n, code, "", {}});
            }
        }
    }
    const fs::path results =
        fs::temp_directory_path() / ("setup86-sweep-results-" + std::to_string(getpid()));
    fs::create_directories(results);
    RunCells(cells, clean, earlier, results);
    fs::remove_all(results);

    std::printf("%4s  %-13s %-24s", "", "operation", "path");
    for (uint16_t code : codes) {
        std::printf(" %6s", code == 0 ? "full" : std::to_string(code).c_str());
    }
    std::printf("\n");
    std::map<std::string, int> tally;
    auto cell = cells.begin();
    for (size_t n = 1; n <= clean.operations.size(); ++n) {
        const auto& [operation, path] = clean.operations[n - 1];
        std::printf("%4zu  %-13s %-24s", n, operation.c_str(), path.c_str());
        for (uint16_t code : codes) {
            if (cell == cells.end() || cell->n != n || cell->code != code) {
                std::printf(" %6s", "-");
                continue;
            }
            ++tally[cell->label];
            std::printf(" %6s", (cell->label + (cell->problems.empty() ? "" : "!")).c_str());
            for (const std::string& problem : cell->problems) {
                ADD_FAILURE() << "operation " << n << " (" << operation << " " << path << ") "
                              << (code == 0 ? "disk full" : "error " + std::to_string(code)) << ": "
                              << problem;
            }
            ++cell;
        }
        std::printf("\n");
    }
    std::printf("%zu operations, %zu runs:", clean.operations.size(), cells.size());
    for (const auto& [label, count] : tally) {
        std::printf(" %s %d", label.c_str(), count);
    }
    std::printf(
        "\n"
        "ok: Installation Complete (/cfg, /aut: with the error box of that system file);\n"
        "Fnnn: fatal error nnn reported; copy: Error - Cannot copy, then aborted;\n"
        "unpack: the decompression error; full: the archive's full disk; split: the split\n"
        "file's error box; space: the free space message; esc: the user left a diskette\n"
        "prompt that could not end;\n"
        "!: a problem, listed as a failure after the table\n");
}

TEST(FaultSweep, EveryFileOperationFailedInTurnEndsAsTheFailureCallsFor) {
    InstallRun clean;
    {
        Installation installation;
        clean = installation.Install(0, 0);
        ASSERT_EQ(Label(clean), "ok");
        ASSERT_TRUE(Problems(installation, clean, clean, "", 0, false).empty());
    }
    // What the installation gives, so that a change of the scene shows.
    const std::map<std::string, size_t> installed = {{"APP/README.TXT", 2500},
                                                     {"APP/DATA/DATA.BIN", 8000},
                                                     {"APP/BIN/TOOL.COM", 1500},
                                                     {"APP/BIN/HELP/TOOL.HLP", 700},
                                                     {"APP/LOGS", std::string("<dir>").size()}};
    for (const auto& [name, size] : installed) {
        EXPECT_EQ(clean.c.count(name) ? clean.c.at(name).size() : 0, size) << name;
    }
    EXPECT_EQ(clean.c.count("APP/BIN/TOOLS.EXE"), 0u) << "the archive is erased";
    EXPECT_EQ(clean.c.at("CONFIG.OLD"), OldConfig);
    EXPECT_EQ(clean.c.at("AUTOEXEC.OLD"), OldAutoexec);
    EXPECT_EQ(clean.c.at("AUTOEXEC.BAT"),
              "@ECHO OFF\r\nPATH C:\\DOS;C:\\APP\r\nCALL C:\\APP\\START.BAT\r\n");

    Sweep(clean, nullptr);

    // Again onto the first installation's result: nothing to change in the system files.
    InstallRun again;
    {
        Installation installation;
        again = installation.Install(0, 0, &clean.c);
        ASSERT_EQ(Label(again), "ok");
        ASSERT_TRUE(Problems(installation, again, again, "", 0, true).empty());
    }
    for (const std::string name : {"CONFIG.SYS", "AUTOEXEC.BAT", "CONFIG.OLD", "AUTOEXEC.OLD"}) {
        EXPECT_EQ(again.c.at(name), clean.c.at(name)) << name;
    }
    std::printf("\nThe second installation:\n");
    Sweep(again, &clean.c);
}

// The uninstaller on what the clean installation left, with the record that installation makes
// and the program that setup86 build puts beside it.
const std::vector<std::string> AppRecord = {
    "SETUP86 RECORD 1",
    "ID APP",
    "TITLE APP 1.0",
    "TARGET C:\\APP",
    "ENTRY 1 C:\\APP",
    "ENTRY 2 C:\\APP\\DATA",
    "ENTRY 3 C:\\APP\\BIN",
    "ENTRY 4 C:\\APP",
    "DIR C:\\APP",
    "DIR C:\\APP\\DATA",
    "DIR C:\\APP\\BIN",
    "SYSTEM C:\\CONFIG.SYS",
    "FILES 20 30",
    "BUFFERS - 20",
    "ADDED DEVICE=C:\\APP\\DRV.SYS",
    "SYSTEM C:\\AUTOEXEC.BAT",
    "PATH C:\\APP",
    "ADDED CALL C:\\APP\\START.BAT",
};

struct UninstallRun {
    DriveFiles c;
    sim::ProgramEnded::Kind kind = sim::ProgramEnded::Kind::Exit;
    int code = -1;
    bool hung = false;
    std::vector<std::pair<std::string, std::string>> operations;
};

// One run on a fresh simulated PC: operation fault (from 1) fails with code, 0: none. The user
// answers Yes to the removal, No to the restart and Enter to anything else.
UninstallRun Uninstall(const DriveFiles& installed, int fault, uint16_t code) {
    const fs::path c = fs::temp_directory_path() / ("setup86-sweep-u-" + std::to_string(getpid()));
    fs::remove_all(c);
    for (const auto& [name, bytes] : installed) {
        if (IsFile(bytes)) {
            WriteHost(c / name, bytes);
        } else {
            fs::create_directories(c / name);
        }
    }
    std::vector<ProductFile> files = {{1, "README.TXT", installed.at("APP/README.TXT")},
                                      {2, "DATA.BIN", installed.at("APP/DATA/DATA.BIN")},
                                      {3, "TOOL.COM", installed.at("APP/BIN/TOOL.COM")},
                                      {3, "HELP\\TOOL.HLP", installed.at("APP/BIN/HELP/TOOL.HLP")}};
    const std::vector<unsigned char> program = UninstallerProgram("APP 1.0", "APP", files);
    WriteHost(c / "APP" / "UNINSTAL.EXE", std::string(program.begin(), program.end()));
    WriteHost(c / "APP" / "UNINSTAL.REC", UninstallRecord(AppRecord));
    ResetModules();
    UninstallRun run;
    {
        sim::SimPc pc;
        pc.disks.MapDrive('C', c);
        pc.disks.currentDrive = 3;
        pc.programName = "C:\\APP\\UNINSTAL.EXE";
        if (fault > 0) {
            pc.disks.faults.push_back({"", "", fault, code});
        }
        pc.disks.onOperation = [&run](const std::string& operation, const std::string& path) {
            run.operations.emplace_back(operation, path);
        };
        int calls = 0;
        pc.person = [&](uint16_t) {
            if (++calls > 1000) {
                throw Hung{};
            }
            if (!pc.keyboard.Empty()) {
                return;
            }
            std::string screen;
            for (const std::string& line : pc.screen.Lines()) {
                screen += line;
            }
            pc.keyboard.Type(screen.find("from your computer?") != std::string::npos     ? 0x1579
                             : screen.find("Restart your computer") != std::string::npos ? KeyN
                                                                                         : Enter);
        };
        try {
            RunUninstallerProgram(program);
        } catch (const sim::ProgramEnded& end) {
            run.kind = end.kind;
            run.code = end.code;
        } catch (const Hung&) {
            run.hung = true;
        }
    }
    run.c = FilesBelow(c);
    fs::remove_all(c);
    return run;
}

TEST(FaultSweep, EveryFileOperationOfTheUninstallerFailedInTurnLeavesTheSystemFilesWhole) {
    DriveFiles installed;
    {
        Installation installation;
        installed = installation.Install(0, 0).c;
    }
    const UninstallRun clean = Uninstall(installed, 0, 0);
    ASSERT_EQ(clean.code, 0);
    EXPECT_EQ(clean.c.at("AUTOEXEC.BAT"), OldAutoexec);
    // Only the directory that the batch file made, which no list knows, and the target that
    // holds it stay.
    DriveFiles left;
    for (const auto& [name, bytes] : clean.c) {
        if (name.rfind("APP", 0) == 0) {
            left[name] = bytes;
        }
    }
    EXPECT_EQ(left, (DriveFiles{{"APP", "<dir>"}, {"APP/LOGS", "<dir>"}}));
    int runs = 0;
    for (size_t n = 1; n <= clean.operations.size(); ++n) {
        for (uint16_t code : SweptErrors) {
            ++runs;
            const UninstallRun run = Uninstall(installed, static_cast<int>(n), code);
            const std::string place =
                "operation " + std::to_string(n) + " (" + clean.operations[n - 1].first + " " +
                clean.operations[n - 1].second + ") error " + std::to_string(code) + ": ";
            EXPECT_FALSE(run.hung) << place << "hung";
            EXPECT_NE(run.kind, sim::ProgramEnded::Kind::Restart) << place << "restarted";
            for (const std::string name : {"CONFIG.SYS", "AUTOEXEC.BAT"}) {
                const auto now = run.c.find(name);
                EXPECT_TRUE(now != run.c.end() &&
                            (now->second == installed.at(name) || now->second == clean.c.at(name)))
                    << place << name << " is neither the old nor the new one";
            }
            for (const auto& [name, bytes] : run.c) {
                EXPECT_EQ(name.find("$$$"), std::string::npos) << place << name << " is left";
            }
        }
    }
    std::printf("the uninstaller: %zu operations, %d runs\n", clean.operations.size(), runs);
}

}  // namespace
