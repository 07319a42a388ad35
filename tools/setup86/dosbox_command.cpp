#include "dosbox_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/install_definition.h"
#include "definition_file.h"
#include "exit_codes.h"
#include "platform/sim/child_program.h"
#include "platform/sim/cp437.h"
#include "platform/sim/sim_script.h"
#include "run_options.h"

namespace fs = std::filesystem;

namespace {

constexpr int TimeoutSeconds = 300;
// DOSBox reports the free space of "mount -freesize N" as N times 127 clusters of 8 KB.
constexpr int64_t DosboxFreeUnit = 127 * 8192;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A diskette as DOS sees it: each scripted child becomes SIMCHILD.EXE with its script.
void CopyDiskette(const fs::path& from, const fs::path& to, const fs::path& simchild) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string content = ReadText(entry.path());
        std::ofstream out(to / entry.path().filename(), std::ios::binary);
        if (content.rfind(sim::ScriptedChildMark, 0) == 0) {
            out << ReadText(simchild);
        }
        out << content;
    }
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

// Screens as setup86 run writes them, from the driver's dumps of video memory.
void ConvertScreen(const fs::path& dump, const fs::path& text, const fs::path& attributes) {
    const std::string cells = ReadText(dump);
    std::ofstream lines(text, std::ios::binary);
    std::ofstream attrs(attributes, std::ios::binary);
    char hex[3];
    for (int row = 0; row < 25; ++row) {
        std::string line;
        std::string attr;
        for (int column = 0; column < 80; ++column) {
            const size_t at = static_cast<size_t>((row * 80 + column) * 2);
            const uint8_t ch = at < cells.size() ? static_cast<uint8_t>(cells[at]) : ' ';
            const uint8_t value = at + 1 < cells.size() ? static_cast<uint8_t>(cells[at + 1]) : 7;
            sim::AppendUtf8(line, sim::Cp437ToUnicode(ch));
            std::snprintf(hex, sizeof hex, "%02X", value);
            attr += hex;
        }
        lines << line << "\n";
        attrs << attr << "\n";
    }
}

fs::path Beside(const char* name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

std::string DosPathOf(const std::string& text) {
    return sim::Utf8ToCp437(text);
}

}  // namespace

int RunInDosbox(const RunOptions& options, bool window) {
    fs::path work;
    std::vector<unsigned char> keys;
    std::vector<fs::path> disks;
    char diskDrive = 'A';
    try {
        for (const char* program : {"INSTALL.EXE", "SIMCHILD.EXE", "S86DRV.EXE"}) {
            if (!fs::exists(Beside(program))) {
                throw std::runtime_error(std::string(program) + " is not built beside setup86");
            }
        }
        if (!options.keys) {
            throw std::runtime_error("setup86 dosbox needs a key script (--keys or --keys-file)");
        }
        for (const auto& [drive, bytes] : options.freeBytes) {
            if (bytes <= 0 || bytes % DosboxFreeUnit != 0 || options.drives.count(drive) == 0) {
                throw std::runtime_error(std::string("--free ") + drive +
                                         ": DOSBox gives a mapped drive free space in steps of "
                                         "1040384 bytes");
            }
        }
        for (const sim::ScriptToken& token : sim::ParseScript(*options.keys)) {
            uint8_t kind = 0;
            uint16_t value = token.word;
            switch (token.kind) {
                case sim::ScriptToken::Kind::Key:
                    kind = 1;
                    break;
                case sim::ScriptToken::Kind::KeyAhead:
                    kind = 2;
                    break;
                case sim::ScriptToken::Kind::Disk:
                    kind = 3;
                    value = static_cast<uint16_t>(token.disk);
                    break;
                case sim::ScriptToken::Kind::MouseClick:
                    kind = 4;
                    break;
                case sim::ScriptToken::Kind::MouseMove:
                    kind = 5;
                    value = static_cast<uint16_t>((token.dx + 128) | ((token.dy + 128) << 8));
                    break;
                case sim::ScriptToken::Kind::Break:
                    kind = 6;
                    break;
            }
            keys.push_back(kind);
            keys.push_back(static_cast<unsigned char>(value & 0xFF));
            keys.push_back(static_cast<unsigned char>(value >> 8));
        }
        work = fs::temp_directory_path() / ("setup86-dosbox-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "y");
        WriteBinaryFile((work / "y" / "KEYS.BIN").string(), keys.data(), keys.size());
        fs::copy(Beside("S86DRV.EXE"), work / "y" / "S86DRV.EXE");
        std::vector<unsigned char> program = ReadBinaryFile(Beside("INSTALL.EXE").string());
        if (options.definition) {
            const InstallDefinition definition = ReadDefinitionFile(*options.definition);
            std::memcpy(program.data() + FindDefinitionBlock(program, "INSTALL.EXE"), &definition,
                        sizeof definition);
        }
        for (const auto& [drive, list] : options.disks) {
            diskDrive = drive;
            for (size_t i = 0; i < list.size(); ++i) {
                const fs::path copy = work / "disks" / std::to_string(i + 1);
                CopyDiskette(list[i], copy, Beside("SIMCHILD.EXE"));
                disks.push_back(copy);
            }
        }
        if (disks.empty()) {
            // Without diskettes the installer still starts from one: it holds only the program.
            disks.push_back(work / "disks" / "1");
            fs::create_directories(disks.back());
        }
        const std::string programPath = DosPathOf(options.program);
        if (programPath.size() < 4 || programPath[1] != ':' || programPath[2] != '\\' ||
            programPath.find('\\', 3) != std::string::npos || disks.empty() ||
            std::toupper(programPath[0]) != diskDrive) {
            throw std::runtime_error(
                "setup86 dosbox starts the installer from the root of the "
                "diskette drive of --disks");
        }
        // A first diskette that holds the program runs that program: what is tested ships.
        if (options.definition || !ProgramOnFirstDiskette(options)) {
            WriteBinaryFile((disks[0] / programPath.substr(3)).string(), program.data(),
                            program.size());
        }
        Insert(work / "a", disks, 1);
    } catch (const std::exception& error) {
        std::cerr << "setup86 dosbox: " << error.what() << "\n";
        return ExitUsage;
    }

    // The command interpreter is DOSBox's own, placed where COMSPEC says for the run.
    const std::string comspec = DosPathOf(options.comspec);
    std::ofstream conf(work / "dosbox.conf");
    conf << "[sdl]\nautolock=false\n[cpu]\ncycles=max\n[autoexec]\n";
    for (const auto& [drive, dir] : options.drives) {
        conf << "mount " << drive << " \"" << fs::absolute(dir).string() << "\"";
        if (auto free = options.freeBytes.find(drive); free != options.freeBytes.end()) {
            conf << " -freesize " << free->second / DosboxFreeUnit;
        }
        conf << "\n";
    }
    conf << "mount " << diskDrive << " \"" << (work / "a").string() << "\" -t floppy\n";
    conf << "mount y \"" << (work / "y").string() << "\"\n";
    fs::path copiedComspec;
    if (comspec.size() > 3 && options.drives.count(static_cast<char>(std::toupper(comspec[0])))) {
        const fs::path host =
            fs::path(options.drives.at(static_cast<char>(std::toupper(comspec[0])))) /
            sim::Cp437ToUtf8(comspec.substr(3));
        if (!fs::exists(host)) {
            copiedComspec = host;
        }
        conf << "copy Z:\\COMMAND.COM " << comspec << " > NUL\n";
    }
    conf << "set COMSPEC=" << comspec << "\n";
    const std::string cwd =
        options.cwd
            ? DosPathOf(*options.cwd)
            : (options.drives.count('C') ? "C:\\" : DosPathOf(options.program).substr(0, 3));
    conf << cwd.substr(0, 2) << "\ncd " << (cwd.size() > 2 ? cwd.substr(2) : "\\") << "\n";
    conf << "Y:\\S86DRV.EXE " << (options.mouse ? "" : "/N ") << DosPathOf(options.program)
         << "\nexit\n";
    conf.close();

    const pid_t child = fork();
    if (child == 0) {
        if (!window) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("dosbox", "dosbox", "-conf", (work / "dosbox.conf").c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    int code = ExitScriptUsedUp;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
    bool ended = false;
    bool timedOut = false;
    std::vector<std::string> logLines;
    while (!ended) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        int disk = 0;
        int serial = 0;
        // The driver writes its request under another name and renames it when it is whole.
        if (fs::exists(work / "y" / "SWAP.REQ") &&
            (std::istringstream(ReadText(work / "y" / "SWAP.REQ")) >> disk >> serial)) {
            fs::remove(work / "y" / "SWAP.REQ");
            Insert(work / "a", disks, disk);
            std::ofstream(work / "a" / ("S86ACK." + std::to_string(serial)));
            logLines.push_back("disk " + std::to_string(disk));
        }
        timedOut = std::chrono::steady_clock::now() > deadline;
        if (fs::exists(work / "y" / "EXHAUST.TXT") || timedOut) {
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
            ended = true;
            std::cerr << "setup86 dosbox: the key script is used up while the installer waits "
                         "for the user\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool exhausted = fs::exists(work / "y" / "EXHAUST.TXT");
    if (fs::exists(work / "y" / "EXIT.TXT") && !exhausted) {
        code = std::stoi(ReadText(work / "y" / "EXIT.TXT"));
    } else if (!exhausted && !timedOut) {
        // DOSBox ends when the program jumps to the BIOS restart entry, and the driver does not
        // come back to say how the installer ended.
        code = ExitRestart;
    }
    if (options.screens) {
        fs::create_directories(*options.screens);
        for (int n = 1;; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d", n);
            const fs::path dump = work / "y" / (std::string(name) + ".SCR");
            if (!fs::exists(dump)) {
                break;
            }
            ConvertScreen(dump, fs::path(*options.screens) / (std::string(name) + ".txt"),
                          fs::path(*options.screens) / (std::string(name) + ".attr"));
        }
        if (fs::exists(work / "y" / "FINAL.SCR")) {
            ConvertScreen(work / "y" / "FINAL.SCR", fs::path(*options.screens) / "final.txt",
                          fs::path(*options.screens) / "final.attr");
        }
    }
    if (options.log) {
        // What DOSBox lets the host see: the diskette changes, the restart and the exit code.
        std::ofstream log(*options.log);
        for (const std::string& line : logLines) {
            log << line << "\n";
        }
        if (code == ExitRestart) {
            log << "restart\n";
        } else if (code != ExitScriptUsedUp) {
            log << "exit " << code << "\n";
        } else {
            log << "script used up\n";
        }
    }
    if (!copiedComspec.empty()) {
        fs::remove(copiedComspec);
    }
    if (getenv("SETUP86_KEEP") == nullptr) {
        fs::remove_all(work);
    }
    return code;
}
