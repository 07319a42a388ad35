#include "dosbox/dosbox_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "common/command_errors.h"
#include "common/dos_programs.h"
#include "common/exit_codes.h"
#include "common/file_bytes.h"
#include "common/held_signals.h"
#include "common/temporary_folder.h"
#include "dos/driver_protocol.h"
#include "hosttext/cp437.h"
#include "dosbox/dosbox_drive_image.h"
#include "dosbox/dosbox_output.h"
#include "dosbox/report_dosbox.h"
#include "pack/archive_packer.h"
#include "platform/sim/child_program.h"
#include "platform/sim/sim_script.h"
#include "product/definition_file.h"
#include "product/marked_blocks.h"
#include "report/report.h"
#include "run/run_options.h"
#include "run/screen_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char ConsoleOutputFile[] = "dosbox.out";

// A scripted child of diskette disk (from 1) as the simulated PC and as DOS see it.
struct WrappedChild {
    int disk;
    std::string script, program;
};

// A diskette as DOS sees it: each scripted child becomes SIMCHILD.EXE with its script.
void CopyDiskette(const fs::path& from, const fs::path& to, const fs::path& simchild, int disk,
                  std::vector<WrappedChild>& wrapped) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string content = ReadFileBytes(entry.path()).value_or("");
        if (content.rfind(sim::ScriptedChildMark, 0) == 0) {
            wrapped.push_back({disk, content, ReadFileBytes(simchild).value_or("") + content});
            content = wrapped.back().program;
        }
        WriteBinaryFile((to / entry.path().filename()).string(), content.data(), content.size());
    }
}

// The layout block of the program file laid the scripted children out as the simulated PC
// runs them: its records of them become those of the programs DOS runs, so that the diskettes
// prove as they do there.
void LayOutWrapped(const fs::path& path, const std::vector<WrappedChild>& wrapped) {
    if (wrapped.empty()) {
        return;
    }
    std::vector<unsigned char> program = ReadBinaryFile(path.string());
    const size_t at = FindLayoutBlock(program, path.string());
    if (at == std::string::npos) {
        return;
    }
    InstallLayout layout;
    std::memcpy(static_cast<void*>(&layout), program.data() + at, sizeof layout);
    const auto crc = [](const std::string& bytes) {
        return Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    for (LayoutRecord& record : layout.Records) {
        for (const WrappedChild& child : wrapped) {
            if (record.disk == child.disk && LayoutSize(record) == child.script.size() &&
                LayoutCrc(record) == crc(child.script)) {
                const uint32_t size = static_cast<uint32_t>(child.program.size());
                const uint32_t sum = crc(child.program);
                std::memcpy(record.size, &size, 4);
                std::memcpy(record.crc, &sum, 4);
                break;
            }
        }
    }
    std::memcpy(program.data() + at, &layout, sizeof layout);
    WriteBinaryFile(path.string(), program.data(), program.size());
}

void Insert(const fs::path& drive, const std::vector<fs::path>& disks, int n) {
    fs::remove_all(drive);
    fs::create_directories(drive);
    if (n >= 1 && n <= static_cast<int>(disks.size())) {
        for (const auto& entry : fs::directory_iterator(disks[n - 1])) {
            fs::copy(entry.path(), drive / entry.path().filename());
        }
    }
}

std::string DosPathOf(const std::string& text) {
    return hosttext::Utf8ToCp437(text);
}

// DOSBox's program on PATH.
std::string FindDosbox() {
    const char* path = getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path program = fs::path(dir.empty() ? "." : dir) / "dosbox";
        if (fs::is_regular_file(program) && access(program.c_str(), X_OK) == 0) {
            return program.string();
        }
    }
    throw std::runtime_error("DOSBox is not installed: no dosbox program on PATH");
}

// A run's working folder: y is the exchange drive, a the diskette drive, disks the diskettes as
// DOS sees them. It goes with the run, and so does a command interpreter put in place for it.
struct DosboxWork {
    DosboxWork() : folder("dosbox"), dir(folder.Path()) {}
    ~DosboxWork() {
        if (!copiedComspec.empty()) {
            std::error_code ignored;
            fs::remove(copiedComspec, ignored);
        }
    }
    DosboxWork(const DosboxWork&) = delete;
    DosboxWork& operator=(const DosboxWork&) = delete;

    const TemporaryFolder folder;
    const fs::path dir;
    std::vector<fs::path> disks;
    char diskDrive = 'A';
    // A command interpreter put in place for the run only.
    fs::path copiedComspec;
    // The drives of less free space than a mapped folder can have, as images.
    std::map<char, fs::path> images;

    fs::path Exchange(const std::string& name) const { return dir / "y" / name; }
    fs::path DisketteDrive() const { return dir / "a"; }
};

// How the run in DOSBox ended, as far as the host can see.
struct DosboxEnd {
    int code = ExitScriptUsedUp;
    std::vector<std::string> logLines;
    bool interrupted = false;  // a signal stopped the run
};

// Returns DOSBox's program.
std::string CheckOptions(const RunOptions& options) {
    for (const char* program : {"INSTALL.EXE", "SIMCHILD.EXE", driver::DriverProgram}) {
        if (!fs::exists(DosProgramPath(program))) {
            throw std::runtime_error(std::string(program) + " is not built beside setup86");
        }
    }
    if (!options.keys) {
        throw std::runtime_error("setup86 dosbox needs a key script (--keys or --keys-file)");
    }
    if (!options.clusterBytes.empty()) {
        throw std::runtime_error("--cluster: DOSBox gives its drives their clusters itself");
    }
    for (const auto& [drive, bytes] : options.freeBytes) {
        if (bytes <= 0 || (bytes > DosboxFreeUnit && bytes % DosboxFreeUnit != 0) ||
            options.drives.count(drive) == 0) {
            throw std::runtime_error(std::string("--free ") + drive +
                                     ": DOSBox gives a mapped drive free space in steps of "
                                     "1040384 bytes, or less than one step as a disk image");
        }
    }
    return FindDosbox();
}

// The key script as the driver reads it.
std::vector<unsigned char> EncodeKeys(const std::string& script) {
    std::vector<unsigned char> keys;
    for (const sim::ScriptToken& token : sim::ParseScript(script)) {
        uint8_t kind = 0;
        uint16_t value = token.word;
        switch (token.kind) {
            case sim::ScriptToken::Kind::Key:
                kind = driver::KeyToken;
                break;
            case sim::ScriptToken::Kind::KeyAhead:
                kind = driver::KeyAheadToken;
                break;
            case sim::ScriptToken::Kind::Disk:
                kind = driver::DiskToken;
                value = static_cast<uint16_t>(token.disk);
                break;
            case sim::ScriptToken::Kind::MouseClick:
                kind = driver::MouseClickToken;
                break;
            case sim::ScriptToken::Kind::MouseMove:
                kind = driver::MouseMoveToken;
                value = static_cast<uint16_t>((token.dx + driver::MoveBias) |
                                              ((token.dy + driver::MoveBias) << 8));
                break;
            case sim::ScriptToken::Kind::Break:
                kind = driver::BreakToken;
                break;
        }
        keys.push_back(kind);
        keys.push_back(static_cast<unsigned char>(value & 0xFF));
        keys.push_back(static_cast<unsigned char>(value >> 8));
    }
    return keys;
}

// Where DOSBox's own command interpreter is copied for the run: where COMSPEC names it on a
// mapped drive that holds none of its own (which stays as it is); empty when it is not copied.
fs::path CopiedComspec(const RunOptions& options) {
    const std::string comspec = DosPathOf(options.comspec);
    if (options.noComspec || comspec.size() <= 3 ||
        !options.drives.count(static_cast<char>(std::toupper(comspec[0])))) {
        return {};
    }
    const fs::path host = fs::path(options.drives.at(static_cast<char>(std::toupper(comspec[0])))) /
                          hosttext::Cp437ToUtf8(comspec.substr(3));
    return fs::exists(host) ? fs::path() : host;
}

// The working folder with the key script, the driver, the diskettes and the installer on the
// first one, which is in the drive.
void PrepareWork(const RunOptions& options, DosboxWork& work) {
    const std::vector<unsigned char> keys = EncodeKeys(*options.keys);
    fs::create_directories(work.dir / "y");
    WriteBinaryFile(work.Exchange(driver::KeysFile).string(), keys.data(), keys.size());
    fs::copy(DosProgramPath(driver::DriverProgram), work.Exchange(driver::DriverProgram));
    std::vector<unsigned char> program = ReadBinaryFile(DosProgramPath("INSTALL.EXE").string());
    if (options.definition) {
        PutInstallerBlocks(program, "INSTALL.EXE", ReadDefinitionFile(*options.definition));
    }
    std::vector<WrappedChild> wrapped;
    for (const auto& [drive, list] : options.disks) {
        work.diskDrive = drive;
        for (size_t i = 0; i < list.size(); ++i) {
            const fs::path copy = work.dir / "disks" / std::to_string(i + 1);
            CopyDiskette(list[i], copy, DosProgramPath("SIMCHILD.EXE"), static_cast<int>(i) + 1,
                         wrapped);
            work.disks.push_back(copy);
        }
    }
    if (work.disks.empty()) {
        // Without diskettes the installer still starts from one: it holds only the program.
        work.disks.push_back(work.dir / "disks" / "1");
        fs::create_directories(work.disks.back());
    }
    const std::string programPath = DosPathOf(options.program);
    const char programDrive = static_cast<char>(std::toupper(programPath[0]));
    if (options.drives.count(programDrive) != 0 || options.cdroms.count(programDrive) != 0) {
        // A program in a folder or on a CD-ROM runs there as it ships, with its own definition.
        if (options.definition) {
            throw std::runtime_error(
                "--definition: the program on drive " + std::string(1, programDrive) +
                " runs as it is; give its definition by building it (setup86 build)");
        }
        if (options.drives.count(programDrive) != 0 && !ProgramInFolder(options)) {
            throw std::runtime_error("--program " + options.program + ": the folder of drive " +
                                     std::string(1, programDrive) + " holds no such program");
        }
    } else {
        if (programPath.size() < 4 || programPath[1] != ':' || programPath[2] != '\\' ||
            programPath.find('\\', 3) != std::string::npos || work.disks.empty() ||
            programDrive != work.diskDrive) {
            throw std::runtime_error(
                "the installer starts from the root of the diskette drive of --disks, from a "
                "folder of --drive or from a --cdrom, as the examples of docs/testing.md and "
                "docs/shipping.md do (--disks A=dist/disk1,dist/disk2 with the default "
                "--program A:\\INSTALL.EXE); setup86 run starts it from anywhere");
        }
        // A first diskette that holds the program runs that program: what is tested ships.
        if (options.definition || !ProgramOnFirstDiskette(options)) {
            WriteBinaryFile((work.disks[0] / programPath.substr(3)).string(), program.data(),
                            program.size());
        }
        LayOutWrapped(work.disks[0] / programPath.substr(3), wrapped);
    }
    Insert(work.DisketteDrive(), work.disks, 1);
    const std::string comspec = DosPathOf(options.comspec);
    for (const auto& [drive, bytes] : options.freeBytes) {
        if (bytes < DosboxFreeUnit) {
            const fs::path image = work.dir / (std::string("drive-") + drive + ".img");
            // DOSBox's command interpreter, copied onto the drive for the run only, takes a
            // cluster of the image's besides the free space, as the user's own is there already.
            const bool comspecHere =
                !CopiedComspec(options).empty() && std::toupper(comspec[0]) == drive;
            MakeDriveImage(options.drives.at(drive), bytes + (comspecHere ? 512 : 0), image);
            work.images[drive] = image;
        }
    }
}

// DOSBox's configuration: the drives, the command interpreter, the current directory and the
// driver's command line.
void WriteConf(const RunOptions& options, DosboxWork& work) {
    // The command interpreter is DOSBox's own, placed where COMSPEC says for the run.
    const std::string comspec = DosPathOf(options.comspec);
    std::ofstream conf(work.dir / "dosbox.conf");
    conf << "[sdl]\nautolock=false\n[cpu]\ncycles=max\n[autoexec]\n";
    for (const auto& [drive, dir] : options.drives) {
        if (auto image = work.images.find(drive); image != work.images.end()) {
            conf << "imgmount " << drive << " \"" << image->second.string() << "\" -t floppy\n";
            continue;
        }
        conf << "mount " << drive << " \"" << fs::absolute(dir).string() << "\"";
        if (auto free = options.freeBytes.find(drive); free != options.freeBytes.end()) {
            conf << " -freesize " << free->second / DosboxFreeUnit;
        }
        conf << "\n";
    }
    for (const auto& [drive, image] : options.cdroms) {
        conf << "imgmount " << drive << " \"" << fs::absolute(image).string() << "\" -t iso\n";
    }
    conf << "mount " << work.diskDrive << " \"" << work.DisketteDrive().string()
         << "\" -t floppy\n";
    conf << "mount " << static_cast<char>(std::tolower(driver::ExchangeDrive)) << " \""
         << (work.dir / "y").string() << "\"\n";
    if (const fs::path host = CopiedComspec(options); !host.empty()) {
        work.copiedComspec = host;
        conf << "copy Z:\\COMMAND.COM " << comspec << " > NUL\n";
    }
    conf << "set COMSPEC=" << (options.noComspec ? "" : comspec) << "\n";
    const std::string cwd =
        options.cwd
            ? DosPathOf(*options.cwd)
            : (options.drives.count('C') ? "C:\\" : DosPathOf(options.program).substr(0, 3));
    conf << cwd.substr(0, 2) << "\ncd " << (cwd.size() > 2 ? cwd.substr(2) : "\\") << "\n";
    conf << driver::ExchangeDrive << ":\\" << driver::DriverProgram << " "
         << (options.mouse ? "" : std::string(driver::NoMouseOption) + " ")
         << (options.freeDos ? std::string(driver::FreeDosOption) + " " : "")
         << driver::BootDriveOption << options.bootDrive << " "
         << (options.rows != 25 ? driver::RowsOption + std::to_string(options.rows) + " " : "")
         << DosPathOf(options.program) << "\nexit\n";
}

pid_t StartDosbox(const std::string& dosbox, const DosboxWork& work, bool window,
                  const HeldSignals& signals) {
    const pid_t child = fork();
    if (child == 0) {
        signals.Release();
        if (!window) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // DOSBox's console output is kept: it reports the faults of the emulated PC.
        const int output =
            ::open((work.dir / ConsoleOutputFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, 1);
        dup2(output, 2);
        execl(dosbox.c_str(), "dosbox", "-conf", (work.dir / "dosbox.conf").c_str(), nullptr);
        _exit(127);
    }
    return child;
}

// Answers the driver's diskette requests until DOSBox ends, the script is used up, the time is
// up or a signal comes; then tells how the installer ended.
DosboxEnd Watch(pid_t child, const DosboxWork& work, HeldSignals& signals, int timeoutSeconds) {
    DosboxEnd end;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    bool exhausted = false;
    while (waitpid(child, &status, WNOHANG) != child) {
        int disk = 0;
        int serial = 0;
        // The driver writes its request under another name and renames it when it is whole.
        const fs::path request = work.Exchange(driver::SwapRequestFile);
        if (fs::exists(request) &&
            (std::istringstream(ReadFileBytes(request).value_or("")) >> disk >> serial)) {
            fs::remove(request);
            Insert(work.DisketteDrive(), work.disks, disk);
            std::ofstream(work.DisketteDrive() /
                          (driver::SwapAnswerPrefix + std::to_string(serial)));
            end.logLines.push_back("disk " + std::to_string(disk));
        }
        exhausted = fs::exists(work.Exchange(driver::ExhaustedFile));
        timedOut = std::chrono::steady_clock::now() > deadline;
        if (exhausted || timedOut || signals.Arrived(10)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
    }
    // Ctrl+C at the terminal reaches DOSBox too, which ends at once.
    end.interrupted = signals.Arrived(0);
    if (end.interrupted) {
        return end;
    }
    if (exhausted) {
        Notice("the key script is used up while the installer waits for the user");
    } else if (timedOut) {
        Notice("stopped after " + std::to_string(timeoutSeconds) +
               " seconds (--timeout) with the installer still running");
    } else if (fs::exists(work.Exchange(driver::ExitFile))) {
        end.code = std::stoi(ReadFileBytes(work.Exchange(driver::ExitFile)).value_or(""));
    } else {
        // DOSBox ends when the program jumps to the BIOS restart entry, and the driver does not
        // come back to say how the installer ended.
        end.code = ExitRestart;
    }
    return end;
}

// The screens the driver dumped, in order, and the one at the end when there is one.
struct DosboxScreens {
    std::vector<sim::Screen> shown;
    std::optional<sim::Screen> final;
};

DosboxScreens ReadScreens(const DosboxWork& work) {
    DosboxScreens screens;
    for (int n = 1;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", n);
        const fs::path dump = work.Exchange(name + std::string(driver::ScreenSuffix));
        if (!fs::exists(dump)) {
            break;
        }
        screens.shown.push_back(ReadScreenDump(dump));
    }
    if (fs::exists(work.Exchange(driver::FinalScreenFile))) {
        screens.final = ReadScreenDump(work.Exchange(driver::FinalScreenFile));
    }
    return screens;
}

void WriteScreens(const fs::path& dir, const DosboxScreens& screens) {
    fs::create_directories(dir);
    for (size_t i = 0; i < screens.shown.size(); ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "%03zu", i + 1);
        WriteScreenFiles(dir, name, screens.shown[i]);
    }
    if (screens.final) {
        WriteScreenFiles(dir, "final", *screens.final);
    }
}

// What DOSBox lets the host see: the diskette changes, the restart and the exit code.
std::vector<std::string> Events(const DosboxEnd& end) {
    std::vector<std::string> events = end.logLines;
    events.push_back(end.code == ExitRestart        ? std::string("restart")
                     : end.code != ExitScriptUsedUp ? "exit " + std::to_string(end.code)
                                                    : "script used up");
    return events;
}

void WriteLog(const fs::path& path, const DosboxEnd& end) {
    std::ofstream log(path);
    for (const std::string& line : Events(end)) {
        log << line << "\n";
    }
}

// A BIOS call that the driver saw a known BIOS fault turn bad (first: it may say why the lines
// after it come), then the faults DOSBox reported on its console.
std::vector<std::string> Faults(const DosboxWork& work) {
    std::vector<std::string> faults =
        DosboxFaults(ReadFileBytes(work.dir / ConsoleOutputFile).value_or(""));
    if (fs::exists(work.Exchange(driver::UnsafeCallFile))) {
        faults.insert(faults.begin(),
                      ReadFileBytes(work.Exchange(driver::UnsafeCallFile)).value_or(""));
    }
    return faults;
}

}  // namespace

int RunInDosbox(const RunOptions& options, const DosboxSettings& settings) {
    HeldSignals signals;
    const std::string dosbox = CheckOptions(options);
    DosboxWork work;
        PrepareWork(options, work);
        if (options.report) {
            WriteReportFile(*options.report, "");  // a path that cannot be written stops here
        }
        if (options.screens) {
            fs::create_directories(*options.screens);
            ClearScreenFiles(*options.screens);
        }
    // The simulated PC runs first, on copies of the drives, for the report to set beside.
    const RunRecord simulated =
        options.report ? SimulatedRun(options, work.dir / "sim") : RunRecord{};
    WriteConf(options, work);
    DosboxEnd end;
    end.interrupted = signals.Arrived(0);
    if (!end.interrupted) {
        end = Watch(StartDosbox(dosbox, work, settings.window, signals), work, signals,
                    settings.timeoutSeconds);
    }
    if (end.interrupted) {
        throw CommandFailure(signals.ExitCode(), "interrupted");
    }
    for (const auto& [drive, image] : work.images) {
        try {
            ReadDriveImage(image, options.drives.at(drive));
        } catch (const std::exception& error) {
            Notice(std::string("drive ") + drive + ": " + error.what());
        }
    }
    const DosboxScreens screens = ReadScreens(work);
    static_assert(driver::MaxScreenDumps == MaxScreens);
    if (screens.shown.size() == MaxScreens && (options.screens || options.report)) {
        Notice("the run reached " + std::to_string(MaxScreens) +
               " screens: DOSBox's driver keeps the first " + std::to_string(MaxScreens) +
               " and the one at the end, and leaves out any after");
    }
    if (options.screens) {
        WriteScreens(*options.screens, screens);
    }
    if (options.log) {
        WriteLog(*options.log, end);
    }
    if (options.report) {
        if (simulated.screensLeftOut > 0) {
            Notice(ScreensLeftOut("--report: the simulated PC's run", simulated.screensLeftOut));
        }
        try {
            const RunRecord dosbox = DosboxRun(screens.shown, screens.final, Events(end), end.code);
            WriteReportFile(*options.report, ReportPage("setup86 dosbox", simulated, &dosbox));
        } catch (const std::exception& error) {
            Notice(error.what());
        }
    }
    const std::vector<std::string> faults = Faults(work);
    if (!faults.empty()) {
        constexpr size_t Shown = 20;
        std::string listed =
            "the emulated PC faulted (the installer ended with " + std::to_string(end.code) + "):";
        for (size_t i = 0; i < faults.size() && i < Shown; ++i) {
            listed += "\n  " + faults[i];
        }
        if (faults.size() > Shown) {
            listed += "\n  ... and " + std::to_string(faults.size() - Shown) + " more";
        }
        throw CommandFailure(ExitDosboxFault, listed);
    }
    return end.code;
}
