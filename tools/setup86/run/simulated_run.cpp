#include "run/simulated_run.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/command_errors.h"
#include "common/exit_codes.h"
#include "common/file_bytes.h"
#include "core/install_definition.h"
#include "dos/driver_protocol.h"
#include "hosttext/cp437.h"
#include "platform/dos_files.h"
#include "platform/program_entry.h"
#include "platform/sim/sim_pc.h"
#include "product/definition_file.h"
#include "product/marked_blocks.h"
#include "product/product_texts.h"
#include "report/report.h"
#include "run/archive_program_kind.h"
#include "run/run_options.h"
#include "run/screen_files.h"
#include "run/terminal.h"
#include "run/uninstaller_program.h"

namespace fs = std::filesystem;

namespace {

// The screen as a user leaves it with more rows, as the DOS driver sets it in DOSBox: 28 in the
// 14-line font, 43 at 350 scan lines in the 8-line font, 50 in the 8-line font; every row holds
// earlier text.
void SetRows(sim::Screen& screen, int rows) {
    if (rows == 43) {
        screen.scanLines = 350;
        screen.SetMode();
    }
    screen.LoadRomFont(rows == 28 ? 14 : 8);
    for (int row = 0; row < rows; ++row) {
        const std::string text = driver::EarlierRowText + std::to_string(row + 1);
        for (int column = 0; column < 80; ++column) {
            screen.cells[row][column] = {
                static_cast<uint8_t>(column < static_cast<int>(text.size()) ? text[column] : ' '),
                0x07};
        }
    }
}

void Prepare(sim::SimPc& pc, const RunOptions& options) {
    pc.programKinds.push_back(ArchiveProgramKind());
    for (const auto& [drive, dir] : options.drives) {
        if (!fs::is_directory(dir)) {
            throw std::runtime_error("--drive " + std::string(1, drive) + "=" + dir +
                                     ": no such directory");
        }
        pc.disks.MapDrive(drive, dir);
    }
    for (const auto& [drive, dirs] : options.disks) {
        std::vector<fs::path> paths;
        for (const std::string& dir : dirs) {
            if (!fs::is_directory(dir)) {
                throw std::runtime_error("--disks " + std::string(1, drive) + ": " + dir +
                                         ": no such directory");
            }
            paths.emplace_back(dir);
        }
        pc.disks.MapDiskettes(drive, paths);
        pc.scriptDrive = drive;
    }
    for (const auto& [drive, folder] : options.cdromFolders) {
        pc.disks.MapDrive(drive, folder);
        sim::Disks::Drive& cdrom = pc.disks.Get(drive);
        cdrom.writeProtected = true;
        cdrom.answersIoctl = false;  // as MSCDEX's drives, which do not say they are removable
    }
    for (const auto& [drive, bytes] : options.freeBytes) {
        if (pc.disks.Find(static_cast<uint8_t>(drive - 'A' + 1)) == nullptr) {
            throw std::runtime_error("--free " + std::string(1, drive) +
                                     ": the drive is not mapped");
        }
        pc.disks.SetFreeBytes(drive, bytes);
    }
    for (const auto& [drive, bytes] : options.clusterBytes) {
        if (pc.disks.Find(static_cast<uint8_t>(drive - 'A' + 1)) == nullptr) {
            throw std::runtime_error("--cluster " + std::string(1, drive) +
                                     ": the drive is not mapped");
        }
        pc.disks.Get(drive).clusterBytes = bytes;
    }
    std::string cwd = hosttext::Utf8ToCp437(options.cwd.value_or(""));
    if (!options.cwd) {
        cwd = pc.disks.Find(3) != nullptr ? "C:\\" : options.program.substr(0, 3);
    }
    if (pc.disks.Find(static_cast<uint8_t>(std::toupper(cwd[0]) - 'A' + 1)) == nullptr) {
        throw std::runtime_error(options.cwd ? "--cwd " + *options.cwd + ": the drive is not mapped"
                                             : "drive " + cwd.substr(0, 1) +
                                                   " (the program's drive) is not mapped: give "
                                                   "--disks or --drive");
    }
    pc.disks.currentDrive = static_cast<uint8_t>(std::toupper(cwd[0]) - 'A' + 1);
    if (platform::DosChangeDirectory(cwd.c_str()) != 0) {
        throw std::runtime_error("--cwd " + cwd + ": no such directory");
    }
    pc.programName = hosttext::Utf8ToCp437(options.program);
    pc.commandInterpreter = hosttext::Utf8ToCp437(options.comspec);
    if (!options.noComspec) {
        pc.environment["COMSPEC"] = pc.commandInterpreter;
    }
    // The command interpreter is placed where COMSPEC names it, as DOSBox's is copied there;
    // in a directory that does not exist it cannot be, and fails to start as on DOS.
    std::string directory = pc.commandInterpreter.substr(0, pc.commandInterpreter.rfind('\\'));
    directory += directory.size() == 2 ? "\\" : "";
    pc.commandInterpreterPresent =
        pc.disks.Find(static_cast<uint8_t>(std::toupper(directory[0]) - 'A' + 1)) == nullptr ||
        pc.disks.HostPath(directory).has_value();
    pc.mouse.driverInstalled = options.mouse;
    if (options.rows != 25) {
        SetRows(pc.screen, options.rows);
    }
    if (options.freeDos) {
        pc.version.oem = 0xFD;
    }
    pc.bootDrive = static_cast<uint8_t>(options.bootDrive - 'A' + 1);
}

// The program that --program names on a drive when it is no installer (it holds no install
// definition): UNINSTAL.EXE, an archive, a scripted child. It runs as DOS runs it, on the
// drives as they are; the uninstaller's own code runs, as an archive's does.
bool OtherDosProgram(sim::SimPc& pc) {
    const auto program = pc.disks.HostPath(pc.programName);
    if (!program || !fs::is_regular_file(*program)) {
        return false;
    }
    const std::string bytes = ReadFileBytes(*program).value_or("");
    return bytes.find("\x08" + std::string(DefinitionMarkers.start)) == std::string::npos;
}

// Without --definition, the file the definition is read from: the program that --program
// names, else the program's namesake on the first diskette of --disks.
std::optional<std::string> ProgramDefinition(sim::SimPc& pc, const RunOptions& options) {
    if (const auto program = pc.disks.HostPath(pc.programName);
        program && fs::is_regular_file(*program)) {
        return program->string();
    }
    const std::string name = options.program.substr(options.program.rfind('\\') + 1);
    for (const auto& [drive, dirs] : options.disks) {
        for (const auto& entry : fs::directory_iterator(dirs.front())) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && strcasecmp(file.c_str(), name.c_str()) == 0) {
                return entry.path().string();
            }
        }
    }
    return std::nullopt;
}

// What a child's failure was, for an author: the start's DOS error or the exit code.
std::string FailureText(const sim::ChildFailure& failure) {
    const std::string path = hosttext::Cp437ToUtf8(failure.path);
    if (failure.startError == 0) {
        return path + " ended with exit code " + std::to_string(failure.exitCode);
    }
    const char* meaning = failure.startError == platform::DosFileNotFound   ? ": file not found"
                          : failure.startError == platform::DosPathNotFound ? ": path not found"
                          : failure.startError == 11 ? ": bad format, not a program DOS loads"
                                                     : "";
    return path + " did not start (DOS error " + std::to_string(failure.startError) + meaning + ")";
}

}  // namespace

int RunInstaller(const RunOptions& options, RunRecord* record) {
    sim::SimPc pc;
    // A run of its own (not one beside DOSBox's) says which real DOS programs it could not run.
    const bool ownRun = record == nullptr;
    std::vector<std::pair<std::string, bool>> dosPrograms;  // and whether it is damaged
    std::vector<sim::ChildFailure> failures;                // each by its full DOS path
    RunRecord ownRecord;
    if (record == nullptr && options.report) {
        record = &ownRecord;
    }
    std::unique_ptr<std::ofstream> log;
    std::unique_ptr<Terminal> terminal;
    Layout = EmptyLayout();
    Texts = EnglishInstallerBlock;
    // A definition given is read first: what is wrong with it is the first thing to say.
    const auto use = [](const InstallerBlocks& blocks) {
        Definition = blocks.definition;
        Layout = blocks.layout;
        Texts = blocks.texts.installer;
    };
    std::optional<std::string> from = options.definition;
    if (from) {
        use(ReadDefinitionFile(*from));
    }
    Prepare(pc, options);
    const bool installer = from || !OtherDosProgram(pc);
    // The installer's own folder holds the author's product: the run reads it and never changes
    // it. Another program's is the user's, as the installation left it.
    if (const auto folder =
            pc.disks.HostPath(pc.programName.substr(0, pc.programName.rfind('\\') + 1));
        folder && installer) {
        pc.disks.Protect(*folder);
    }
    if (installer && !from && (from = ProgramDefinition(pc, options))) {
        use(ReadDefinitionFile(*from));
    }
    if (options.keys) {
        pc.script.Load(sim::ParseScript(*options.keys));
    } else if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error(
            "no key script (--keys or --keys-file) and no terminal to type in");
    }
    if (options.log) {
        log = std::make_unique<std::ofstream>(*options.log, std::ios::binary);
        if (!*log) {
            throw std::runtime_error("cannot write the log " + *options.log);
        }
    }
    if (options.screens) {
        fs::create_directories(*options.screens);
        ClearScreenFiles(*options.screens);
    }
    if (options.report) {
        WriteReportFile(*options.report, "");  // a path that cannot be written stops here
    }
    if (installer && !from) {
        Notice("no " + options.program.substr(options.program.rfind('\\') + 1) + " at --program " +
               options.program + " nor on a first diskette: the built-in demo product runs");
    }
    if (log || record != nullptr) {
        pc.onLog = [&log, record](const std::string& line) {
            if (log) {
                *log << line << "\n" << std::flush;
            }
            if (record != nullptr) {
                record->Log(line);
            }
        };
    }
    size_t screensShown = 0;
    if (options.screens || record != nullptr) {
        pc.onInputRead = [&pc, &options, record, &screensShown]() {
            if (options.screens && ++screensShown <= MaxScreens) {
                char name[24];
                std::snprintf(name, sizeof name, "%03zu", screensShown);
                WriteScreenFiles(*options.screens, name, pc.screen);
            }
            if (record != nullptr) {
                record->AddScreen(pc.screen, true);
            }
        };
    }
    if (record != nullptr) {
        pc.onAction = [record](const std::string& action) { record->Action(action); };
    }
    // The installer passes over a program that fails, as it does on DOS (its archives'
    // failures it shows): the author hears of it here.
    pc.onChildFailed = [&pc, &failures, record](const sim::ChildFailure& failure) {
        if (failure.captured) {
            return;
        }
        sim::ChildFailure named = failure;
        if (const std::string full = pc.disks.CanonicalPath(failure.path); !full.empty()) {
            named.path = full;
        }
        failures.push_back(named);
        if (record != nullptr) {
            record->Note(FailureText(named) + "; the installer went on without a word");
        }
    };
    if (ownRun) {
        pc.onDosProgram = [&dosPrograms](const std::string& path, bool damaged) {
            const std::pair<std::string, bool> program{path, damaged};
            if (std::find(dosPrograms.begin(), dosPrograms.end(), program) == dosPrograms.end()) {
                dosPrograms.push_back(program);
            }
        };
    }
    if (!options.keys) {
        terminal = std::make_unique<Terminal>(pc);
        pc.person = [&terminal](uint16_t milliseconds) { terminal->Serve(milliseconds); };
    }

    int code = 0;
    try {
        if (installer) {
            ProgramMain();
        } else if (const std::vector<unsigned char> bytes =
                       ReadBinaryFile(pc.disks.HostPath(pc.programName)->string());
                   FindUninstallBlock(bytes, options.program) != std::string::npos) {
            RunUninstallerProgram(bytes);
        } else {
            // Its own failure is the run's outcome, not a child's the installer passed over.
            pc.onChildFailed = nullptr;
            if (const uint16_t error = pc.Execute(pc.programName, "")) {
                throw std::runtime_error(FailureText({pc.programName, error, 0, false}));
            }
            code = pc.childReturnCode;
        }
    } catch (const sim::ProgramEnded& end) {
        code = end.kind == sim::ProgramEnded::Kind::Restart ? ExitRestart : end.code;
    } catch (const sim::ScriptExhausted& used) {
        pc.Log("script used up");
        terminal.reset();
        Notice(used.what());
        code = ExitScriptUsedUp;
    }
    terminal.reset();
    for (const auto& [path, damaged] : dosPrograms) {
        if (damaged) {
            Notice(hosttext::Cp437ToUtf8(path) +
                   " is a damaged program: its MZ header does not fit the file, so DOS cannot "
                   "load it either");
        } else {
            Notice(hosttext::Cp437ToUtf8(path) +
                   " is a real DOS program, which the simulated PC cannot run (its start failed "
                   "as that of a file DOS cannot load); setup86 dosbox runs it");
        }
    }
    for (const sim::ChildFailure& failure : failures) {
        // A real DOS program's failed start is said above.
        const std::pair<std::string, bool> real{failure.path, false};
        if (ownRun &&
            std::find(dosPrograms.begin(), dosPrograms.end(), real) == dosPrograms.end()) {
            Notice(FailureText(failure) +
                   "; the installer went on without a word, as it does on DOS");
        }
    }
    if (options.screens) {
        WriteScreenFiles(*options.screens, "final", pc.screen);
        if (screensShown > MaxScreens) {
            Notice(ScreensLeftOut("--screens " + *options.screens, screensShown - MaxScreens));
        }
    }
    if (record != nullptr) {
        record->Finish(&pc.screen, true, code);
    }
    if (options.report) {
        if (record->screensLeftOut > 0) {
            Notice(ScreensLeftOut("--report", record->screensLeftOut));
        }
        try {
            WriteReportFile(*options.report, ReportPage("setup86 run", *record));
        } catch (const std::exception& error) {
            Notice(error.what());
        }
    }
    return code;
}
