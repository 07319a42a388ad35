#include "run/simulated_run.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "common/exit_codes.h"
#include "core/install_definition.h"
#include "hosttext/cp437.h"
#include "layout/layout_block.h"
#include "platform/dos_files.h"
#include "platform/program_entry.h"
#include "platform/sim/sim_pc.h"
#include "product/definition_file.h"
#include "product/product_texts.h"
#include "report/report.h"
#include "run/archive_program_kind.h"
#include "run/run_options.h"
#include "run/screen_files.h"
#include "run/terminal.h"

namespace fs = std::filesystem;

namespace {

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
    // The program's own folder holds the author's product: the run reads it and never changes it.
    if (const auto folder =
            pc.disks.HostPath(pc.programName.substr(0, pc.programName.rfind('\\') + 1))) {
        pc.disks.Protect(*folder);
    }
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
    if (options.freeDos) {
        pc.version.oem = 0xFD;
    }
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

}  // namespace

int RunInstaller(const RunOptions& options, RunRecord* record) {
    sim::SimPc pc;
    // A run of its own (not one beside DOSBox's) says which real DOS programs it could not run.
    const bool ownRun = record == nullptr;
    std::vector<std::pair<std::string, bool>> dosPrograms;  // and whether it is damaged
    RunRecord ownRecord;
    if (record == nullptr && options.report) {
        record = &ownRecord;
    }
    std::unique_ptr<std::ofstream> log;
    std::unique_ptr<Terminal> terminal;
    try {
        Layout = EmptyLayout();
        Texts = EnglishInstallerBlock;
        // A definition given is read first: what is wrong with it is the first thing to say.
        std::optional<std::string> from = options.definition;
        if (from) {
            Definition = ReadDefinitionFile(*from);
            Layout = ReadLayoutFile(*from);
            Texts = ReadInstallerTextsFile(*from);
        }
        Prepare(pc, options);
        if (!from && (from = ProgramDefinition(pc, options))) {
            Definition = ReadDefinitionFile(*from);
            Layout = ReadLayoutFile(*from);
            Texts = ReadInstallerTextsFile(*from);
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
        if (!from) {
            std::cerr << "setup86 run: no "
                      << options.program.substr(options.program.rfind('\\') + 1) << " at --program "
                      << options.program
                      << " nor on a first diskette: the built-in demo product runs\n";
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
        if (options.screens || record != nullptr) {
            pc.onInputRead = [&pc, &options, record, count = 0]() mutable {
                if (options.screens) {
                    char name[16];
                    std::snprintf(name, sizeof name, "%03d", ++count);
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
        if (ownRun) {
            pc.onDosProgram = [&dosPrograms](const std::string& path, bool damaged) {
                const std::pair<std::string, bool> program{path, damaged};
                if (std::find(dosPrograms.begin(), dosPrograms.end(), program) ==
                    dosPrograms.end()) {
                    dosPrograms.push_back(program);
                }
            };
        }
        if (!options.keys) {
            terminal = std::make_unique<Terminal>(pc);
            pc.person = [&terminal](uint16_t milliseconds) { terminal->Serve(milliseconds); };
        }
    } catch (const std::exception& error) {
        std::cerr << "setup86 run: " << error.what() << "\n";
        return ExitUsage;
    }

    int code = 0;
    try {
        ProgramMain();
    } catch (const sim::ProgramEnded& end) {
        code = end.kind == sim::ProgramEnded::Kind::Restart ? ExitRestart : end.code;
    } catch (const sim::ScriptExhausted& used) {
        pc.Log("script used up");
        terminal.reset();
        std::cerr << "setup86 run: " << used.what() << "\n";
        code = ExitScriptUsedUp;
    }
    terminal.reset();
    for (const auto& [path, damaged] : dosPrograms) {
        if (damaged) {
            std::cerr << "setup86 run: " << hosttext::Cp437ToUtf8(path)
                      << " is a damaged program: its MZ header does not fit the file, so DOS "
                         "cannot load it either\n";
        } else {
            std::cerr << "setup86 run: " << hosttext::Cp437ToUtf8(path)
                      << " is a real DOS program, which the simulated PC cannot run (its start "
                         "failed as that of a file DOS cannot load); setup86 dosbox runs it\n";
        }
    }
    if (options.screens) {
        WriteScreenFiles(*options.screens, "final", pc.screen);
    }
    if (record != nullptr) {
        record->Finish(&pc.screen, true, code);
    }
    if (options.report) {
        try {
            WriteReportFile(*options.report, ReportPage("setup86 run", *record));
        } catch (const std::exception& error) {
            std::cerr << "setup86 run: " << error.what() << "\n";
        }
    }
    return code;
}
