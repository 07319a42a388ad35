#include "run/run_options.h"

#include <strings.h>
#include <CLI/CLI.hpp>
#include <functional>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/command_values.h"
#include "common/host_paths.h"
#include "hosttext/dos_name_rules.h"
#include "layout/media_images.h"
#include "platform/sim/sim_script.h"
#include "run/screen_files.h"

namespace fs = std::filesystem;

namespace {

// "X=REST" with X one letter: the upper-case letter and REST, or an error text.
std::string SplitDriveValue(const std::string& value, char& drive, std::string& rest,
                            const char* restName) {
    if (value.size() < 3 || value[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(value[0]))) {
        return "takes X=" + std::string(restName) + " with X one drive letter, not \"" + value +
               "\"";
    }
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    rest = value.substr(2);
    return "";
}

std::vector<std::string> SplitCommas(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream stream(list);
    for (std::string part; std::getline(stream, part, ',');) {
        parts.push_back(part);
    }
    return parts;
}

// A DOS path that starts at a drive's root, as C:\ or A:\INSTALL.EXE.
CLI::Validator DosPathValidator() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            if (value.size() < 3 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
                value[1] != ':' || value[2] != '\\') {
                return "takes a DOS path from a drive's root, as C:\\DIR, not \"" + value + "\"";
            }
            return "";
        },
        "");
}

// The path with its links and dots resolved as far as it exists, without a trailing separator;
// a link that leads nowhere is followed to where it leads, which is where a write would land.
fs::path Resolved(const std::string& path) {
    fs::path resolved = fs::absolute(path);
    std::error_code error;
    for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(resolved, error));
         ++links) {
        const fs::path target = fs::read_symlink(resolved, error);
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    resolved = fs::weakly_canonical(resolved);
    return resolved.has_filename() ? resolved : resolved.parent_path();
}

}  // namespace

void CheckOutputs(const RunOptions& options) {
    // A program given on a drive that nothing maps could not have started; without --program
    // the built-in A:\INSTALL.EXE may run with no drive A, to try a definition's screens.
    const char programDrive = static_cast<char>(std::toupper(options.program[0]));
    if (options.program != RunOptions{}.program && options.drives.count(programDrive) == 0 &&
        options.cdroms.count(programDrive) == 0 && options.disks.count(programDrive) == 0) {
        throw std::runtime_error("--program " + options.program + ": drive " +
                                 std::string(1, programDrive) +
                                 " (the program's drive) is not mapped: give --disks or --drive");
    }
    // What a run reads: a folder's whole tree, or one file.
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& [drive, dir] : options.drives) {
        inputs.emplace_back("drive " + std::string(1, drive), dir);
    }
    for (const auto& [drive, dirs] : options.disks) {
        for (const std::string& dir : dirs) {
            inputs.emplace_back("a diskette of drive " + std::string(1, drive), dir);
        }
    }
    if (options.definition) {
        inputs.emplace_back("the definition", *options.definition);
    }
    for (const auto& [drive, image] : options.cdroms) {
        inputs.emplace_back("the CD-ROM of drive " + std::string(1, drive), image);
    }
    if (options.keysFile) {
        inputs.emplace_back("the key script", *options.keysFile);
    }
    // A drive's folder that is, holds or lies in another drive's or a diskette's would be written
    // into through the other.
    const size_t folders = options.drives.size();  // the drives come first in inputs
    for (size_t i = 0; i < folders; ++i) {
        for (size_t j = i + 1; j < inputs.size() && inputs[j].first.rfind("the ", 0) != 0; ++j) {
            const fs::path drive = Resolved(inputs[i].second);
            const fs::path other = Resolved(inputs[j].second);
            if (Within(drive, other) || Within(other, drive)) {
                throw std::runtime_error(inputs[i].first + " (" + inputs[i].second + ") and " +
                                         inputs[j].first + " (" + inputs[j].second +
                                         ") share a folder");
            }
        }
    }
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--screens", &options.screens}, {"--log", &options.log}, {"--report", &options.report}};
    if (options.log && options.report && Resolved(*options.log) == Resolved(*options.report)) {
        throw std::runtime_error("--log and --report name one file (" + *options.log + ")");
    }
    for (const auto& [option, output] : outputs) {
        if (!*output) {
            continue;
        }
        const fs::path written = Resolved(**output);
        for (const auto& [what, input] : inputs) {
            const fs::path read = Resolved(input);
            // The screen files go into a folder that may hold an input beside them.
            const bool hit = std::string(option) == "--screens"
                                 ? Within(written, read) ||
                                       (read.parent_path() == written && IsScreenFileName(read))
                                 : Within(written, read);
            if (hit) {
                throw std::runtime_error(std::string(option) + " " + **output +
                                         ": would write over " + what + " (" + input + ")");
            }
        }
    }
    // A disk= token beyond the set would leave the drive empty where a diskette was meant.
    const size_t diskettes = options.disks.empty() ? 0 : options.disks.rbegin()->second.size();
    for (const sim::ScriptToken& token : sim::ParseScript(options.keys.value_or(""))) {
        if (token.kind != sim::ScriptToken::Kind::Disk ||
            static_cast<size_t>(token.disk) <= diskettes) {
            continue;
        }
        if (options.disks.empty()) {
            throw std::runtime_error("the key script's " + token.text +
                                     " changes the diskette of --disks, and there is none: give "
                                     "--disks A=DIR1,DIR2,...");
        }
        const char drive = options.disks.rbegin()->first;
        throw std::runtime_error("the key script's " + token.text + ": --disks " +
                                 std::string(1, drive) + " holds " + std::to_string(diskettes) +
                                 (diskettes == 1 ? " diskette" : " diskettes") + ", disk=1" +
                                 (diskettes == 1 ? "" : " to disk=" + std::to_string(diskettes)) +
                                 " (disk=0 takes it out)");
    }
}

std::string ReadKeysFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the key script " + path);
    }
    std::string script;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '#') {
            script += line + "\n";
        }
    }
    return script;
}

namespace {

// A repeatable option of values for drives, as C=VALUE: problem says what is wrong with a value
// ("" when nothing), take keeps one that is right.
void AddDriveOption(CLI::App& command, const char* name, const char* value, const char* what,
                    std::function<std::string(const std::string&)> problem,
                    std::function<void(char, const std::string&)> take) {
    command
        .add_option_function<std::vector<std::string>>(
            name,
            [value, take](const std::vector<std::string>& values) {
                for (const std::string& text : values) {
                    char drive = 0;
                    std::string rest;
                    (void)SplitDriveValue(text, drive, rest, value);
                    take(drive, rest);
                }
            },
            what)
        ->type_name(std::string("X=") + value)
        ->check(CLI::Validator(
            [value, problem](std::string& text) -> std::string {
                char drive = 0;
                std::string rest;
                const std::string error = SplitDriveValue(text, drive, rest, value);
                return error.empty() ? problem(rest) : error;
            },
            ""));
}

}  // namespace

void AddRunOptions(CLI::App& command, RunOptions& options) {
    command
        .add_option_function<std::string>(
            "--definition", [&options](const std::string& path) { options.definition = path; },
            "the definition to run: a product file (.toml), an INSTALL.EXE or a raw block between "
            "its "
            "markers (default: "
            "the INSTALL.EXE on the first diskette of --disks, else the built-in one)")
        ->type_name("FILE")
        ->check(ExistingFile());
    AddDriveOption(
        command, "--drive", "DIR", "maps a drive's root to a host directory, as C=DIR (repeatable)",
        [](const std::string& dir) {
            return fs::is_directory(dir) ? std::string() : dir + ": no such directory";
        },
        [&options](char drive, const std::string& dir) { options.drives[drive] = dir; });
    command
        .add_option_function<std::string>(
            "--disks",
            [&options](const std::string& value) {
                char drive = 0;
                std::string list;
                (void)SplitDriveValue(value, drive, list, "DIR1,DIR2,...");
                options.disks[drive] = SplitCommas(list);
            },
            "makes a diskette drive holding the diskettes DIR1, DIR2, ... (folders, or diskette "
            "images that mtools reads), the first one inserted at the start")
        ->type_name("X=DIR1,DIR2,...")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                char drive = 0;
                std::string list;
                std::string error = SplitDriveValue(value, drive, list, "DIR1,DIR2,...");
                for (const std::string& dir : SplitCommas(list)) {
                    if (error.empty() && !fs::is_directory(dir) && !fs::is_regular_file(dir)) {
                        error = "\"" + dir + "\": no such directory or diskette image";
                    }
                }
                return error;
            },
            ""));
    AddDriveOption(
        command, "--free", "BYTES",
        "the free space of a mapped drive in bytes, as C=1000000 (repeatable)",
        [](const std::string& bytes) {
            return WholeNumber(bytes, MaxFreeBytes)
                       ? std::string()
                       : "\"" + bytes + "\" is not a whole decimal number from 0 to " +
                             std::to_string(MaxFreeBytes);
        },
        [&options](char drive, const std::string& bytes) {
            options.freeBytes[drive] = *WholeNumber(bytes, MaxFreeBytes);
        });
    AddDriveOption(
        command, "--cdrom", "IMAGE.ISO",
        "a CD-ROM drive holding an ISO 9660 image, as D=PRODUCT.ISO (repeatable): read-only, and "
        "no diskette is asked for on it",
        [](const std::string& image) {
            if (!fs::is_regular_file(image)) {
                return image + ": no such image";
            }
            if (!IsIsoImage(image)) {
                return image +
                       ": not an ISO 9660 image (no volume descriptor at 32 KB); give "
                       "one that setup86 build made";
            }
            return std::string();
        },
        [&options](char drive, const std::string& image) { options.cdroms[drive] = image; });
    AddDriveOption(
        command, "--cluster", "BYTES",
        "the cluster size of a mapped drive: each file takes whole clusters of it, as on a FAT "
        "disk, as C=8192 (repeatable; 512 to 32768, a power of two)",
        [](const std::string& bytes) {
            const auto size = WholeNumber(bytes, 32768);
            return size && *size >= 512 && (*size & (*size - 1)) == 0
                       ? std::string()
                       : "\"" + bytes + "\" is not a power of two from 512 to 32768";
        },
        [&options](char drive, const std::string& bytes) {
            options.clusterBytes[drive] = std::stoi(bytes);
        });
    command
        .add_option("--program", options.program,
                    "the program to run: the installer, whose drive is the source drive, or a DOS "
                    "program of the drives, as C:\\PINBALL\\UNINSTAL.EXE")
        ->type_name("X:\\PATH")
        ->check(DosPathValidator())
        ->capture_default_str();
    command
        .add_option_function<std::string>(
            "--cwd", [&options](const std::string& path) { options.cwd = path; },
            "the current directory at the start (default: C:\\ when drive C is mapped, else "
            "the root of the program's drive)")
        ->type_name("X:\\PATH")
        ->check(DosPathValidator());
    CLI::Option* comspec =
        command
            .add_option("--comspec", options.comspec,
                        "the command interpreter that COMSPEC names (placed there when its "
                        "directory exists; elsewhere it cannot start, with DOS error 2)")
            ->type_name("X:\\PATH")
            ->check(DosPathValidator())
            ->capture_default_str();
    command.add_flag("--no-comspec", options.noComspec, "no COMSPEC in the environment")
        ->excludes(comspec);
    CLI::Option* keys = command.add_option_function<std::string>(
        "--keys", [&options](const std::string& script) { options.keys = script; },
        "the key script: what the user types (see docs/testing.md); without one, on a terminal, "
        "you type");
    keys->type_name("SCRIPT");
    command
        .add_option_function<std::string>(
            "--keys-file",
            [&options](const std::string& path) {
                options.keys = ReadKeysFile(path);
                options.keysFile = path;
            },
            "the key script from a file (lines starting with # are comments)")
        ->type_name("FILE")
        ->check(ExistingFile())
        ->excludes(keys);
    command
        .add_option_function<std::string>(
            "--screens", [&options](const std::string& dir) { options.screens = dir; },
            "writes each screen the installer shows as DIR/NNN.txt and DIR/NNN.attr (the first "
            "999), the last as final.txt and final.attr")
        ->type_name("DIR");
    command
        .add_option_function<std::string>(
            "--log", [&options](const std::string& path) { options.log = path; },
            "writes one line per event: commands, programs, tones, diskette changes, the exit")
        ->type_name("FILE");
    command
        .add_option_function<std::string>(
            "--report", [&options](const std::string& path) { options.report = path; },
            "writes the run as one HTML page: each screen (the first 999 and the last), what the "
            "user did at it, the log between screens and the exit code (setup86 dosbox: beside "
            "the simulated PC's)")
        ->type_name("FILE.html");
    command
        .add_option("--rows", options.rows,
                    "the rows of the text screen at the start, as the user may have set them: 28 "
                    "(the 14-line font), 43 (350 scan lines and the 8-line font) or 50 (the "
                    "8-line font), each row holding earlier text; 25 (default) as it starts")
        ->type_name("N")
        ->check(CLI::IsMember({25, 28, 43, 50}))
        ->capture_default_str();
    command.add_flag_callback(
        "--no-mouse", [&options] { options.mouse = false; }, "runs without a mouse driver");
    command
        .add_option_function<std::string>(
            "--dos", [&options](const std::string& dos) { options.freeDos = dos == "freedos"; },
            "the DOS the installer finds: msdos (default) or freedos, whose version call "
            "answers with OEM number FDh")
        ->type_name("KIND")
        ->check(CLI::IsMember({"msdos", "freedos"}));
    command
        .add_option_function<std::string>(
            "--boot-drive",
            [&options](const std::string& drive) {
                options.bootDrive = static_cast<char>(std::toupper(drive[0]));
            },
            "the drive DOS started from, as DOS 4.0 and later tell it (default C): the "
            "start-up files are updated in its root")
        ->type_name("X")
        ->check(CLI::Validator(
            [](const std::string& drive) {
                return drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0]))
                           ? std::string()
                           : "\"" + drive + "\" is not a drive letter";
            },
            "X"));
}

std::optional<std::string> ProgramOnFirstDiskette(const RunOptions& options) {
    const auto disks = options.disks.find(
        static_cast<char>(std::toupper(static_cast<unsigned char>(options.program[0]))));
    if (disks == options.disks.end() || disks->second.empty() ||
        options.program.find('\\', 3) != std::string::npos) {
        return std::nullopt;
    }
    const std::string name = options.program.substr(3);
    for (const auto& entry : fs::directory_iterator(disks->second.front())) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && strcasecmp(file.c_str(), name.c_str()) == 0) {
            return entry.path().string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProgramInFolder(const RunOptions& options) {
    const auto drive = options.drives.find(
        static_cast<char>(std::toupper(static_cast<unsigned char>(options.program[0]))));
    if (drive == options.drives.end() || options.program.size() < 4) {
        return std::nullopt;
    }
    // Each component of the DOS path by the DOS name a host entry goes by.
    fs::path here = drive->second;
    std::string rest = options.program.substr(3);
    while (!rest.empty()) {
        const size_t end = rest.find('\\');
        const std::string part = hosttext::UpperDos(rest.substr(0, end));
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
        std::optional<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(here, error)) {
            if (hosttext::DosNameOfHost(entry.path()) == part) {
                found = entry.path();
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        here = *found;
    }
    return fs::is_regular_file(here) ? std::optional<std::string>(here.string()) : std::nullopt;
}
