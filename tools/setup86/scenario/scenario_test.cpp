#include "scenario/scenario_test.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/dos_programs.h"
#include "common/file_bytes.h"
#include "common/held_signals.h"
#include "common/host_paths.h"
#include "common/temporary_folder.h"
#include "layout/diskette_layout.h"
#include "pack/archive_packer.h"
#include "product/definition_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr size_t ShownLines = 60;

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    WriteBinaryFile(path.string(), text.data(), text.size());
}

// The files below dir, as paths relative to it in byte order.
std::vector<fs::path> Tree(const fs::path& dir) {
    std::vector<fs::path> entries;
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            entries.push_back(entry.path().lexically_relative(dir));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    return entries;
}

// A copy with the files' times kept.
void CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::path& entry : Tree(from)) {
        if (fs::is_directory(from / entry)) {
            fs::create_directories(to / entry);
        } else {
            fs::copy_file(from / entry, to / entry, fs::copy_options::overwrite_existing);
            fs::last_write_time(to / entry, fs::last_write_time(from / entry));
        }
    }
}

// Runs a program with its standard error into a file; its exit code, 128 + N for signal N. A
// held signal that comes meanwhile is passed on to it.
int Spawn(const std::vector<std::string>& arguments, HeldSignals& signals, const fs::path& errors,
          const fs::path& output = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &signals.Previous());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot run " + arguments[0]);
    }
    int status = 0;
    bool passedOn = false;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (signals.Arrived(10) && !passedOn) {
            kill(child, SIGTERM);
            passedOn = true;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Md5(const std::string& bytes) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    std::string hex;
    for (uint8_t byte : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

// A drive afterwards: "d PATH" for each directory, "f PATH SIZE MD5" for each file. On DOS a
// scripted child is SIMCHILD.EXE with the script appended: it is listed as its script.
std::string Listing(const fs::path& drive, const std::string& simchild) {
    std::string listing;
    for (const fs::path& entry : Tree(drive)) {
        if (fs::is_directory(drive / entry)) {
            listing += "d " + entry.generic_string() + "\n";
            continue;
        }
        std::string bytes = ReadFileBytes(drive / entry).value_or("");
        if (!simchild.empty() && bytes.compare(0, simchild.size(), simchild) == 0) {
            bytes.erase(0, simchild.size());
        }
        listing += "f " + entry.generic_string() + " " + std::to_string(bytes.size()) + " " +
                   Md5(bytes) + "\n";
    }
    return listing;
}

// The time of the scenario's own files: 1994-06-01 12:00, local time.
std::time_t ScenarioTime() {
    std::tm date{};
    date.tm_year = 94;
    date.tm_mon = 5;
    date.tm_mday = 1;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

// Each folder NAME.EXE of a diskette becomes the archive NAME.EXE of its files, dated as the
// scenario's archives are.
void PackFolders(const fs::path& disk) {
    const timespec times[2] = {{ScenarioTime(), 0}, {ScenarioTime(), 0}};
    for (const fs::path& folder : Tree(disk)) {
        if (folder.has_parent_path() || folder.extension() != ".EXE" ||
            !fs::is_directory(disk / folder)) {
            continue;
        }
        utimensat(AT_FDCWD, (disk / folder).c_str(), times, 0);
        for (const fs::path& entry : Tree(disk / folder)) {
            utimensat(AT_FDCWD, (disk / folder / entry).c_str(), times, 0);
        }
        uint64_t unpacked = 0;
        std::vector<unsigned char> packed;
        try {
            packed = PackFolder(disk / folder, ReadBinaryFile(DosProgramPath("SFX.EXE").string()),
                                &unpacked);
        } catch (const std::exception& error) {
            throw std::runtime_error("pack " + disk.filename().string() + "/" + folder.string() +
                                     ": " + error.what());
        }
        fs::remove_all(disk / folder);
        WriteBinaryFile((disk / folder).string(), packed.data(), packed.size());
    }
}

// The damage file's "DISK/NAME N" lines: the byte N bytes before the file's end flipped; with a
// text instead of N, the first byte of the text where it first comes in the file.
void Damage(const fs::path& list, const fs::path& disks) {
    std::istringstream lines(ReadFileBytes(list).value_or(""));
    std::string archive;
    for (std::string where; lines >> archive >> where;) {
        std::fstream file(disks / archive, std::ios::in | std::ios::out | std::ios::binary);
        const std::string bytes = ReadFileBytes(disks / archive).value_or("");
        const bool back = where.find_first_not_of("0123456789") == std::string::npos;
        size_t at = back ? std::string::npos : bytes.find(where);
        if (back && std::stoull(where) >= 1 && std::stoull(where) <= bytes.size()) {
            at = bytes.size() - std::stoull(where);
        }
        if (!file || at >= bytes.size()) {
            throw std::runtime_error("damage: no byte " + where +
                                     (back ? " before the end of " : " in ") + archive);
        }
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(bytes[at] ^ 1));
    }
}

class ScenarioRun {
  public:
    ScenarioRun(const fs::path& scenario, const TestArguments& arguments, HeldSignals& signals)
        : scenario_(scenario),
          arguments_(arguments),
          signals_(signals),
          folder_("test"),
          work_(folder_.Path()) {}
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Runs the installation; the differences from what is expected, empty when there are none.
    std::string Run() {
        if (!fs::is_regular_file(scenario_ / "keys")) {
            return " no key script (keys)";
        }
        CopyTree(scenario_ / "c", work_ / "c");
        std::vector<std::string> command = {fs::read_symlink("/proc/self/exe").string(),
                                            arguments_.dosbox ? "dosbox" : "run",
                                            "--drive",
                                            "C=" + (work_ / "c").string(),
                                            "--keys-file",
                                            (scenario_ / "keys").string(),
                                            "--screens",
                                            (work_ / "screens").string(),
                                            "--log",
                                            (work_ / "log").string()};
        if (arguments_.reports) {
            command.push_back("--report");
            command.push_back(
                (fs::path(*arguments_.reports) / (scenario_.filename().string() + ".html"))
                    .string());
        }
        if (fs::is_directory(scenario_ / "d")) {
            CopyTree(scenario_ / "d", work_ / "d");
            command.push_back("--drive");
            command.push_back("D=" + (work_ / "d").string());
        }
        std::string disks;
        // Beside a product that build lays out, the scenario's own diskettes follow its (another
        // product's, offered at a prompt), numbered on from them.
        const auto ownDisks = [&](int first) {
            for (const fs::path& disk : DiskNames()) {
                const fs::path placed =
                    work_ / "disks" / std::to_string(first + std::stoi(disk.string()) - 1);
                CopyTree(scenario_ / "disks" / disk, placed);
                PackFolders(placed);
                disks += (disks.empty() ? "" : ",") + placed.string();
            }
        };
        if (!fs::exists(scenario_ / "build.toml")) {
            ownDisks(1);
        }
        // A product that build lays out: its diskettes, INSTALL.EXE with its definition and
        // layout block on the first, are the scenario's.
        if (fs::exists(scenario_ / "build.toml")) {
            const fs::path built = work_ / "built";
            // Its files dated as the scenario's archives are, whenever they were checked out.
            setenv("SOURCE_DATE_EPOCH", std::to_string(ScenarioTime()).c_str(), 1);
            const int built_ = Spawn({fs::read_symlink("/proc/self/exe").string(), "build",
                                      (scenario_ / "build.toml").string(), "--out", built.string()},
                                     signals_, work_ / "stderr", work_ / "build.txt");
            unsetenv("SOURCE_DATE_EPOCH");
            if (built_ != 0) {
                return " setup86 build build.toml failed";
            }
            // The same product as a program without the block (one from before it) installs.
            if (fs::exists(scenario_ / "without-layout")) {
                const fs::path program = built / "disk1" / ProgramName;
                std::vector<unsigned char> bytes = ReadBinaryFile(program.string());
                InstallerBlocks blocks = ProgramBlocks(bytes, ProgramName);
                blocks.layout = EmptyLayout();
                PutInstallerBlocks(bytes, ProgramName, blocks);
                WriteBinaryFile(program.string(), bytes.data(), bytes.size());
            }
            int n = 1;
            for (; fs::is_directory(built / ("disk" + std::to_string(n))); ++n) {
                CopyTree(built / ("disk" + std::to_string(n)), work_ / "disks" / std::to_string(n));
                disks +=
                    (disks.empty() ? "" : ",") + (work_ / "disks" / std::to_string(n)).string();
            }
            ownDisks(n);
            if (const std::string problem = PlaceProduct(built, command); !problem.empty()) {
                return problem;
            }
        }
        if (fs::exists(scenario_ / "damage")) {
            Damage(scenario_ / "damage", work_ / "disks");
        }
        if (!disks.empty()) {
            command.push_back("--disks");
            command.push_back("A=" + disks);
        }
        if (fs::exists(scenario_ / "product.toml")) {
            command.push_back("--definition");
            command.push_back((scenario_ / "product.toml").string());
        }
        AddOptions(scenario_ / "options", command);
        std::string problems = RunOnce(command, work_, scenario_ / "expected");
        if (signals_.Arrived(0)) {
            return "";
        }
        if (fs::is_directory(scenario_ / "then")) {
            problems += Then("then", disks);
        }
        return problems;
    }

    // The next run, of the folder then/ (then/then/ after it, ...): its program (then/program, a
    // DOS path) on the drives as the runs before left them, with its own key script, options
    // and expected results; its differences each begin with the folder ("then:"). With its own
    // then/build.toml, the product built from it is in drive A instead (a second version).
    std::string Then(const std::string& name, std::string disks) {
        const fs::path then = scenario_ / name;
        std::istringstream named(ReadFileBytes(then / "program").value_or(""));
        std::string program;
        named >> program;
        if (program.empty() || !fs::is_regular_file(then / "keys")) {
            return " " + name + ": give " + name + "/program (its DOS path) and " + name + "/keys";
        }
        const fs::path work = work_ / name;
        fs::create_directories(work);
        if (fs::exists(then / "build.toml")) {
            const fs::path built = work / "built";
            setenv("SOURCE_DATE_EPOCH", std::to_string(ScenarioTime()).c_str(), 1);
            const int built_ = Spawn({fs::read_symlink("/proc/self/exe").string(), "build",
                                      (then / "build.toml").string(), "--out", built.string()},
                                     signals_, work_ / "stderr", work / "build.txt");
            unsetenv("SOURCE_DATE_EPOCH");
            if (built_ != 0) {
                return " " + name + ": setup86 build " + name + "/build.toml failed";
            }
            disks.clear();
            for (int n = 1; fs::is_directory(built / ("disk" + std::to_string(n))); ++n) {
                disks +=
                    (disks.empty() ? "" : ",") + (built / ("disk" + std::to_string(n))).string();
            }
        }
        std::vector<std::string> command = {fs::read_symlink("/proc/self/exe").string(),
                                            arguments_.dosbox ? "dosbox" : "run",
                                            "--drive",
                                            "C=" + (work_ / "c").string(),
                                            "--keys-file",
                                            (then / "keys").string(),
                                            "--screens",
                                            (work / "screens").string(),
                                            "--log",
                                            (work / "log").string(),
                                            "--program",
                                            program};
        if (arguments_.reports) {
            command.push_back("--report");
            command.push_back((fs::path(*arguments_.reports) /
                               (scenario_.filename().string() + "-" + Dashed(name) + ".html"))
                                  .string());
        }
        if (fs::is_directory(work_ / "d")) {
            command.push_back("--drive");
            command.push_back("D=" + (work_ / "d").string());
        }
        if (!disks.empty()) {
            command.push_back("--disks");
            command.push_back("A=" + disks);
        }
        AddOptions(then / "options", command);
        const std::string problems = RunOnce(command, work, then / "expected");
        if (signals_.Arrived(0)) {
            return "";
        }
        return (problems.empty() ? "" : " " + name + ":" + problems) +
               (fs::is_directory(then / "then") ? Then(name + "/then", disks) : "");
    }

    // "then/then" as "then-then", for a file's name.
    static std::string Dashed(std::string name) {
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    // A run of command, which writes its log and screens into work: its differences from
    // expected (or what updating expected with it missed).
    std::string RunOnce(const std::vector<std::string>& command, const fs::path& work,
                        const fs::path& expected) {
        const std::string exit = std::to_string(Spawn(command, signals_, work_ / "stderr")) + "\n";
        if (signals_.Arrived(0)) {
            return "";
        }
        // The product's own folder is where it came from, not what the installation made.
        if (!placed_.empty()) {
            fs::remove_all(placed_);
            placed_.clear();
        }
        const std::string files =
            Listing(work_ / "c", arguments_.dosbox
                                     ? ReadFileBytes(DosProgramPath("SIMCHILD.EXE")).value_or("")
                                     : std::string());
        return arguments_.update ? Update(expected, work, exit, files)
                                 : Compare(expected, work, exit, files);
    }

    // The words of the first line of an options file, if there is one.
    static void AddOptions(const fs::path& file, std::vector<std::string>& command) {
        std::istringstream options(ReadFileBytes(file).value_or(""));
        std::string firstLine;
        std::getline(options, firstLine);
        std::istringstream words(firstLine);
        for (std::string word; words >> word;) {
            command.push_back(word);
        }
    }

    // A product built as a folder or a CD-ROM image goes where the file source says: a folder of
    // drive C (C:\DOWNLOAD), less the files that missing names, or "cdrom D" for drive D; the
    // program runs from there.
    std::string PlaceProduct(const fs::path& built, std::vector<std::string>& command) {
        // The build's folder and image, as [diskettes] name calls them (product, PRODUCT.ISO).
        fs::path product;
        fs::path iso;
        for (const auto& entry : fs::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && name.rfind("disk", 0) != 0) {
                product = entry.path();
            } else if (entry.is_regular_file() && entry.path().extension() == ".ISO") {
                iso = entry.path();
            }
        }
        if (product.empty()) {
            return "";
        }
        std::istringstream line(ReadFileBytes(scenario_ / "source").value_or(""));
        std::string where;
        std::string drive;
        line >> where >> drive;
        if (where == "cdrom" && drive.size() == 1) {
            command.insert(command.end(), {"--cdrom", drive + "=" + iso.string(), "--program",
                                           drive + ":\\INSTALL.EXE"});
            return "";
        }
        if (where.size() < 4 || where.rfind("C:\\", 0) != 0) {
            return " source: give a folder of drive C (C:\\DOWNLOAD) or cdrom D";
        }
        fs::path folder = work_ / "c";
        std::string rest = where.substr(3);
        for (size_t at; (at = rest.find('\\')) != std::string::npos;) {
            rest[at] = '/';
        }
        folder /= rest;
        CopyTree(product, folder);
        placed_ = folder;
        std::istringstream missing(ReadFileBytes(scenario_ / "missing").value_or(""));
        for (std::string name; missing >> name;) {
            fs::remove(folder / name);
        }
        command.insert(command.end(), {"--program", where + "\\INSTALL.EXE"});
        return "";
    }

    // The differences and the run's standard error, as many lines as are worth showing.
    std::string Details() const {
        std::istringstream all(ReadFileBytes(work_ / "diff").value_or("") +
                               ReadFileBytes(work_ / "stderr").value_or(""));
        std::string shown;
        size_t n = 0;
        for (std::string line; n < ShownLines && std::getline(all, line); ++n) {
            shown += line + "\n";
        }
        return shown;
    }

  private:
    // The diskettes' folders in the order of their numbers.
    std::vector<fs::path> DiskNames() const {
        std::vector<fs::path> names;
        if (fs::is_directory(scenario_ / "disks")) {
            for (const auto& entry : fs::directory_iterator(scenario_ / "disks")) {
                names.push_back(entry.path().filename());
            }
        }
        std::sort(names.begin(), names.end(), [](const fs::path& a, const fs::path& b) {
            return std::atoi(a.c_str()) < std::atoi(b.c_str());
        });
        return names;
    }

    // Where the run left a file of expected/text: D/NAME is drive D's.
    fs::path ActualText(const fs::path& text) const {
        const std::string name = text.generic_string();
        return name.rfind("D/", 0) == 0 ? work_ / "d" / name.substr(2) : work_ / "c" / text;
    }

    // Whether the file's content is the expected one; when it is not, their diff is noted.
    bool Same(const fs::path& expected, const fs::path& actual) const {
        if (fs::exists(actual) &&
            ReadFileBytes(expected).value_or("") == ReadFileBytes(actual).value_or("")) {
            return true;
        }
        Spawn({"diff", "-u", expected.string(), actual.string()}, signals_, work_ / "diff",
              work_ / "diff");
        return false;
    }

    std::string Compare(const fs::path& expected, const fs::path& work, const std::string& exit,
                        const std::string& files) const {
        if (!fs::exists(expected / "exit")) {
            return " nothing expected yet (" +
                   (expected / "exit").lexically_relative(scenario_).generic_string() +
                   "): --update writes what this run gave";
        }
        std::string problems;
        WriteText(work / "exit", exit);
        WriteText(work / "files", files);
        const std::string expectedExit = ReadFileBytes(expected / "exit").value_or("");
        if (expectedExit != exit) {
            problems += " exit(" + exit.substr(0, exit.find('\n')) + " not " +
                        expectedExit.substr(0, expectedExit.find('\n')) + ")";
        }
        // DOSBox shows the host the diskette changes and the end alone.
        if (!arguments_.dosbox && !Same(expected / "log", work / "log")) {
            problems += " log";
        }
        if (!Same(expected / "files", work / "files")) {
            problems += " files";
        }
        for (const fs::path& text : Tree(expected / "text")) {
            if (fs::is_regular_file(expected / "text" / text) &&
                !Same(expected / "text" / text, ActualText(text))) {
                problems += " text:" + text.generic_string();
            }
        }
        // After the restart DOSBox is gone: on DOS there is no last screen to compare.
        const bool noFinal = arguments_.dosbox && expectedExit == "200\n";
        for (const fs::path& screen : Tree(expected / "screens")) {
            if (!(noFinal && screen.stem() == "final") &&
                !Same(expected / "screens" / screen, work / "screens" / screen)) {
                problems += " screen:" + screen.string();
            }
        }
        return problems;
    }

    std::string Update(const fs::path& expected, const fs::path& work, const std::string& exit,
                       const std::string& files) const {
        WriteText(expected / "exit", exit);
        WriteText(expected / "files", files);
        fs::copy_file(work / "log", expected / "log", fs::copy_options::overwrite_existing);
        std::string problems;
        for (const fs::path& text : Tree(expected / "text")) {
            if (fs::is_regular_file(expected / "text" / text)) {
                if (!fs::exists(ActualText(text))) {
                    problems += " no text:" + text.generic_string();
                } else {
                    fs::copy_file(ActualText(text), expected / "text" / text,
                                  fs::copy_options::overwrite_existing);
                }
            }
        }
        for (const fs::path& screen : Tree(expected / "screens")) {
            if (!fs::exists(work / "screens" / screen)) {
                problems += " no screen:" + screen.string();
            } else {
                fs::copy_file(work / "screens" / screen, expected / "screens" / screen,
                              fs::copy_options::overwrite_existing);
            }
        }
        return problems;
    }

    fs::path scenario_;
    const TestArguments& arguments_;
    HeldSignals& signals_;
    TemporaryFolder folder_;
    fs::path work_;
    fs::path placed_;  // a product's folder placed on drive C, when build made one
};

}  // namespace

int TestScenarios(const TestArguments& arguments) {
    HeldSignals signals;
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    if (arguments.reports) {
        // The reports go beside the scenarios, never into one: that would change what it holds.
        const fs::path reports = fs::weakly_canonical(fs::absolute(*arguments.reports));
        for (const std::string& folder : arguments.scenarios) {
            const fs::path scenario = fs::weakly_canonical(fs::absolute(folder));
            if (Within(reports, scenario)) {
                throw std::runtime_error("--report " + *arguments.reports +
                                         " lies inside the scenario " + folder);
            }
        }
        fs::create_directories(*arguments.reports);
    }
    for (const std::string& folder : arguments.scenarios) {
        const fs::path scenario = fs::absolute(folder).lexically_normal();
        const std::string name = scenario.has_filename()
                                     ? scenario.filename().string()
                                     : scenario.parent_path().filename().string();
        if (arguments.dosbox && fs::exists(scenario / "dos-skip")) {
            std::istringstream reason(ReadFileBytes(scenario / "dos-skip").value_or(""));
            std::string line;
            std::getline(reason, line);
            std::cout << "SKIP " << name << ": " << line << "\n";
            ++skipped;
            continue;
        }
        std::string problems;
        std::string details;
        try {
            ScenarioRun run(scenario, arguments, signals);
            problems = run.Run();
            details = run.Details();
        } catch (const std::exception& error) {
            problems = std::string(" ") + error.what();
        }
        // Stopped: the scenario's working folder is gone, and no further scenario runs.
        if (signals.Arrived(0)) {
            std::cout << "interrupted at " << name << std::endl;
            return signals.ExitCode();
        }
        if (arguments.update && problems.empty()) {
            // What the run said goes with it: a program that failed unseen is recorded so.
            std::cout << "UPDATED " << name << "\n" << details;
            ++passed;
        } else if (problems.empty()) {
            std::cout << "PASS " << name << "\n";
            ++passed;
        } else {
            std::cout << "FAIL " << name << ":" << problems << "\n";
            if (arguments.reports) {
                std::cout << "report: "
                          << (fs::path(*arguments.reports) / (name + ".html")).string() << "\n";
            }
            std::cout << details;
            ++failed;
        }
        std::cout << std::flush;
    }
    std::cout << passed << (arguments.update ? " updated, " : " passed, ") << failed << " failed, "
              << skipped << " skipped\n";
    return failed == 0 ? 0 : 1;
}
