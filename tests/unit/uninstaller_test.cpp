// The uninstaller on the simulated PC, started from the real UNINSTAL.EXE with a product's block
// and file list put in: what it takes out of the system files, the files and directories it
// removes and keeps, and the records it refuses without changing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "dos_startup.h"
#include "installer_fixture.h"
#include "run/uninstaller_program.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"
#include "uninstaller_files.h"

namespace fs = std::filesystem;

namespace {

const std::string Driver = "DEVICE=C:\\GAME\\GAME.SYS";
const std::string Call = "CALL C:\\GAME\\START.BAT";

class UninstallerTest : public InstallerFixture {
  protected:
    UninstallerTest() { pc.programName = "C:\\GAME\\UNINSTAL.EXE"; }
    // The product's files, written to the target, and behind the program the list of them.
    void PlaceProduct(const std::vector<ProductFile>& files) {
        for (const ProductFile& file : files) {
            std::string hostName = file.name;
            std::replace(hostName.begin(), hostName.end(), '\\', '/');
            fs::create_directories((C("GAME") / hostName).parent_path());
            WriteFile(C("GAME") / hostName, file.bytes);
        }
        program = UninstallerProgram("ACME GAME 2.0", "ACME GAME", files);
        WriteFile(C("GAME/UNINSTAL.EXE"), std::string(program.begin(), program.end()));
    }
    void WriteRecord(const std::string& bytes) { WriteFile(C("GAME/UNINSTAL.REC"), bytes); }
    sim::ProgramEnded Uninstall(const std::string& keys) {
        pc.Keys(keys);
        return RunProgram([this] { RunUninstallerProgram(program); });
    }
    // Every file on drive C, by its path.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(C())) {
            files[fs::relative(entry.path(), C()).string()] =
                entry.is_regular_file() ? ReadFile(entry.path()) : "(directory)";
        }
        return files;
    }

    std::vector<unsigned char> program;
};

const std::vector<ProductFile> GameFiles = {
    {1, "GAME.SYS", "driver"},
    {1, "START.BAT", "@ECHO OFF\r\n"},
    {2, "DATA\\LEVEL1.DAT", "level one"},
    {2, "DATA\\LEVEL2.DAT", "level two"},
};

const std::vector<std::string> GameRecord = {
    "SETUP86 RECORD 1",      "ID ACME GAME",     "TITLE ACME GAME 2.0", "TARGET C:\\GAME",
    "ENTRY 1 C:\\GAME",      "ENTRY 2 C:\\GAME", "ENTRY 3 C:\\GAME",    "DIR C:\\GAME",
    "SYSTEM C:\\CONFIG.SYS", "ADDED " + Driver,
};

TEST_F(UninstallerTest, RemovesTheUnchangedFilesTheEmptyDirectoriesTheRecordAndItselfLast) {
    PlaceProduct(GameFiles);
    WriteFile(C("CONFIG.SYS"), "FILES=30\r\n" + Driver + "\r\n");
    WriteRecord(UninstallRecord(GameRecord));
    std::vector<std::string> deleted;
    pc.disks.onOperation = [&deleted](const std::string& operation, const std::string& path) {
        if (operation == "delete" || operation == "rmdir") {
            deleted.push_back(path);
        }
    };
    const sim::ProgramEnded end = Uninstall("'y' 'n' Enter");
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(ScreensContain("ACME GAME 2.0 has been removed."));
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{
                           {"CONFIG.SYS", "FILES=30\r\n"},
                           {"CONFIG.OLD", "FILES=30\r\n" + Driver + "\r\n"}}));
    // The record and the program go after every file, so that a run cut short can be made
    // again; only the directories they held follow them.
    const auto record = std::find(deleted.begin(), deleted.end(), "C:\\GAME\\UNINSTAL.REC");
    ASSERT_NE(record, deleted.end());
    EXPECT_EQ(*(record + 1), "C:\\GAME\\UNINSTAL.EXE");
    EXPECT_EQ(std::vector<std::string>(record + 2, deleted.end()),
              std::vector<std::string>{"C:\\GAME"});
}

// A system file the installation made goes when the product's lines were all it held (DOS
// without an AUTOEXEC.BAT asks for the date and time at its start; with an empty one it does
// not), and stays with the user's lines when they added some.
TEST_F(UninstallerTest, ASystemFileTheInstallationMadeGoesWhenNothingElseIsInIt) {
    for (const std::string& mine : {std::string(), std::string("PROMPT $P$G\r\n")}) {
        SCOPED_TRACE(mine);
        fs::remove_all(C());
        fs::create_directories(C());
        PlaceProduct(GameFiles);
        WriteFile(C("AUTOEXEC.BAT"), Call + "\r\n" + mine);
        std::vector<std::string> record = GameRecord;
        record.resize(8);
        record.insert(record.end(), {"SYSTEM C:\\AUTOEXEC.BAT", "CREATED C:\\AUTOEXEC.BAT",
                                     "ADDED " + Call});
        WriteRecord(UninstallRecord(record));
        EXPECT_EQ(Uninstall("'y' 'n' Enter").code, 0);
        std::map<std::string, std::string> left;
        if (!mine.empty()) {
            left = {{"AUTOEXEC.BAT", mine}, {"AUTOEXEC.OLD", Call + "\r\n" + mine}};
        }
        EXPECT_EQ(Files(), left);
    }
}

// A second version installed over the first carries the first's body behind its own: a section
// of a file seen before goes on, a directory seen before counts once, and a directory the second
// made inside the first's goes before it.
TEST_F(UninstallerTest, TakesOffEveryVersionOfARecordOfTwo) {
    PlaceProduct(GameFiles);
    fs::create_directories(C("GAME/NEW"));
    const std::string driver2 = "DEVICE=C:\\GAME\\NEW.SYS";
    WriteFile(C("CONFIG.SYS"), "FILES=30\r\nREM MINE\r\n" + Driver + "\r\n" + driver2 + "\r\n");
    WriteFile(C("AUTOEXEC.BAT"), "PATH C:\\DOS;C:\\GAME\r\n" + Call + "\r\n");
    WriteRecord(UninstallRecord(
        {"SETUP86 RECORD 1", "ID ACME GAME", "TITLE ACME GAME 2.0", "TARGET C:\\GAME",
         "ENTRY 1 C:\\GAME", "ENTRY 2 C:\\GAME", "ENTRY 3 C:\\GAME\\NEW", "DIR C:\\GAME\\NEW",
         "SYSTEM C:\\CONFIG.SYS", "ADDED " + driver2, "DIR C:\\GAME", "SYSTEM C:\\CONFIG.SYS",
         "ADDED " + Driver, "SYSTEM C:\\AUTOEXEC.BAT", "PATH C:\\GAME", "ADDED " + Call,
         "DIR C:\\GAME\\NEW"}));
    EXPECT_EQ(Uninstall("'y' 'n' Enter").code, 0);
    EXPECT_TRUE(ScreensContain("Directories to remove: 2"));
    EXPECT_TRUE(ScreensContain("C:\\CONFIG.SYS: the lines it added"));
    EXPECT_TRUE(ScreensContain("C:\\AUTOEXEC.BAT: the lines it added and its PATH entry"));
    EXPECT_FALSE(fs::exists(C("GAME")));
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), "FILES=30\r\nREM MINE\r\n");
    EXPECT_EQ(ReadFile(C("AUTOEXEC.BAT")), "PATH C:\\DOS\r\n");
}

TEST_F(UninstallerTest, KeepsAndNamesAChangedFileAndTheDirectoriesThatHoldIt) {
    PlaceProduct(GameFiles);
    WriteRecord(UninstallRecord(GameRecord));
    WriteFile(C("GAME/DATA/LEVEL2.DAT"), "level two, saved");
    const sim::ProgramEnded end = Uninstall("'y' Enter Enter");
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(ScreensContain("Kept, changed since it was installed:"));
    EXPECT_TRUE(ScreensContain("C:\\GAME\\DATA\\LEVEL2.DAT"));
    EXPECT_EQ(Files(),
              (std::map<std::string, std::string>{{"GAME", "(directory)"},
                                                  {"GAME/DATA", "(directory)"},
                                                  {"GAME/DATA/LEVEL2.DAT", "level two, saved"}}));
}

TEST_F(UninstallerTest, NoOrEscChangesNothing) {
    for (const char* keys : {"'n'", "Esc"}) {
        SCOPED_TRACE(keys);
        PlaceProduct(GameFiles);
        WriteFile(C("CONFIG.SYS"), Driver + "\r\n");
        WriteRecord(UninstallRecord(GameRecord));
        const std::map<std::string, std::string> before = Files();
        EXPECT_EQ(Uninstall(keys).code, 213);
        EXPECT_TRUE(ScreensContain("Remove ACME GAME 2.0 from your computer?"));
        EXPECT_EQ(Files(), before);
        fs::remove_all(C());
    }
}

TEST_F(UninstallerTest, WithoutARecordSaysSoAndChangesNothing) {
    PlaceProduct(GameFiles);
    const std::map<std::string, std::string> before = Files();
    EXPECT_EQ(Uninstall("Enter").code, 212);
    EXPECT_TRUE(ScreensContain("There is no record of an installation in C:\\GAME."));
    EXPECT_EQ(Files(), before);
}

struct Damage {
    const char* name;
    std::string record;
};

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = text;
    result.replace(result.find(from), from.size(), to);
    return result;
}

std::vector<std::string> With(std::vector<std::string> lines, size_t at, const std::string& line) {
    lines.insert(lines.begin() + static_cast<long>(at), line);
    return lines;
}

TEST_F(UninstallerTest, RefusesADamagedRecordWithEveryFileAsItWas) {
    const std::string whole = UninstallRecord(GameRecord);
    const Damage damages[] = {
        {"a changed byte", Replaced(whole, "ENTRY 2", "ENTRY 3")},
        {"no END line", whole.substr(0, whole.find("END "))},
        {"bytes behind END", whole + "\x1A"},
        {"a cut END line", whole.substr(0, whole.size() - 3) + "\r\n"},
        {"another first line",
         UninstallRecord(With({GameRecord.begin() + 1, GameRecord.end()}, 0, "SETUP86 RECORD 2"))},
        {"another product", UninstallRecord(With(GameRecord, 2, "ID ACME PINBALL"))},
        {"the id of another product",
         UninstallRecord({"SETUP86 RECORD 1", "ID ACME PINBALL", "TARGET C:\\GAME"})},
        {"an entry out of range", UninstallRecord(With(GameRecord, 5, "ENTRY 51 C:\\GAME"))},
        {"entry 0", UninstallRecord(With(GameRecord, 5, "ENTRY 0 C:\\GAME"))},
        {"an entry twice", UninstallRecord(With(GameRecord, 5, "ENTRY 1 C:\\GAME"))},
        {"an unknown keyword", UninstallRecord(With(GameRecord, 5, "MOVED C:\\GAME"))},
        {"an added line before any system file",
         UninstallRecord(With(GameRecord, 5, "ADDED FILES=9"))},
        {"a line without its CR", Replaced(whole, "\r\nDIR", "\nDIR")},
        {"another target",
         Replaced(UninstallRecord(GameRecord), "TARGET C:\\GAME\r", "TARGET C:\\OLD\r")},
        {"a line longer than 128 characters",
         UninstallRecord(With(GameRecord, 10, "ADDED REM " + std::string(120, 'x')))},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(C());
        screens.clear();
        PlaceProduct({});
        WriteFile(C("GAME/GAME.SYS"), "driver");
        WriteFile(C("CONFIG.SYS"), Driver + "\r\n");
        WriteRecord(damage.record);
        const std::map<std::string, std::string> before = Files();
        EXPECT_EQ(Uninstall("Enter").code, 212);
        EXPECT_TRUE(
            ScreensContain("The record C:\\GAME\\UNINSTAL.REC is damaged: nothing was "
                           "changed."));
        EXPECT_EQ(Files(), before);
    }
}

// The corpus's files in force, and how DOS starts with them.
struct CorpusCase {
    const char* name;
    bool freeDos;
    const char* configFile;
    const char* batchFile;
};

const CorpusCase CorpusCases[] = {
    {"dos6_menu", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"windows31", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"set_path", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"lower_case", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"long_path", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"ctrl_z", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
    {"freedos13", true, "FDCONFIG.SYS", "FDAUTO.BAT"},
    {"empty", false, "CONFIG.SYS", "AUTOEXEC.BAT"},
};

// The lines of the file without its FILES= lines (a menu's too), which the uninstaller leaves
// raised.
std::vector<std::string> WithoutFiles(const std::string& bytes) {
    std::vector<std::string> lines = dos_startup::Lines(bytes);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   std::string key;
                                   for (const char ch : line) {
                                       if (ch != ' ') {
                                           key += static_cast<char>(std::toupper(ch));
                                       }
                                   }
                                   return key.find("FILES=") != std::string::npos;
                               }),
                lines.end());
    return lines;
}

// The lines of after that before does not have: what the installation added, but for the PATH
// line it extended and the FILES= line.
std::vector<std::string> AddedLines(const std::string& before, const std::string& after) {
    std::vector<std::string> old = dos_startup::Lines(before);
    std::vector<std::string> added;
    for (const std::string& line : WithoutFiles(after)) {
        const auto had = std::find(old.begin(), old.end(), line);
        std::string upper = line;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        const bool extendedPath =
            upper.find("PATH") != std::string::npos && upper.find(";C:\\GAME") != std::string::npos;
        if (had != old.end()) {
            old.erase(had);
        } else if (!extendedPath) {
            added.push_back(line);
        }
    }
    return added;
}

TEST_F(UninstallerTest, LeavesEveryCorpusFileAsTheUserHadItAndAddedToIt) {
    for (const CorpusCase& c : CorpusCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(C());
        fs::copy(fs::path(SYSTEM_FILES_CORPUS) / c.name, C(), fs::copy_options::recursive);
        pc.version.oem = c.freeDos ? 0xFD : 0;
        const std::map<std::string, std::string> original = Files();
        const auto text = [&original](const char* name) {
            return original.count(name) ? original.at(name) : std::string();
        };
        const std::vector<dos_startup::Start> before = dos_startup::ReadStarts(C(), c.freeDos);
        // The installer's own updates put the product's lines in.
        CoreState.ComSpecPath = "C:\\COMMAND.COM";
        CoreState.TargetDirectory = "C:\\GAME";
        Definition.AddToPath = FlagYes;
        Definition.AutoexecLines.lines[0] = Text(Call.c_str());
        Definition.ConfigLines.lines[0] = Text(Driver.c_str());
        Definition.FilesMinimum = "   30";
        pc.Keys("Enter Enter Enter Enter");
        ASSERT_EQ(RunProgram([] {
                      OfferConfigUpdate();
                      OfferAutoexecUpdate();
                  }).code,
                  -1);
        // What the updates' questions left of the keys is not for the uninstaller.
        pc.script.Load({});
        // A line the user adds after the installation stays.
        std::string batch = ReadFile(C(c.batchFile));
        WriteFile(C(c.batchFile), batch + "ECHO READY\r\n");
        std::vector<std::string> record = {"SETUP86 RECORD 1",    "ID ACME GAME",
                                           "TITLE ACME GAME 2.0", "TARGET C:\\GAME",
                                           "ENTRY 1 C:\\GAME",    "DIR C:\\GAME"};
        record.push_back(std::string("SYSTEM C:\\") + c.configFile);
        for (const std::string& line : AddedLines(text(c.configFile), ReadFile(C(c.configFile)))) {
            record.push_back("ADDED " + line);
        }
        record.push_back(std::string("SYSTEM C:\\") + c.batchFile);
        record.push_back("PATH C:\\GAME");
        for (const std::string& line : AddedLines(text(c.batchFile), batch)) {
            record.push_back("ADDED " + line);
        }
        PlaceProduct({{1, "GAME.SYS", "driver"}});
        WriteRecord(UninstallRecord(record));

        EXPECT_EQ(Uninstall("'y' 'n' Enter").code, 0);
        EXPECT_EQ(WithoutFiles(ReadFile(C(c.configFile))), WithoutFiles(text(c.configFile)));
        std::vector<std::string> userBatch = dos_startup::Lines(text(c.batchFile));
        userBatch.push_back("ECHO READY");
        EXPECT_EQ(dos_startup::Lines(ReadFile(C(c.batchFile))), userBatch);
        const std::vector<dos_startup::Start> after = dos_startup::ReadStarts(C(), c.freeDos);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("configuration '" + after[i].configuration + "'");
            EXPECT_EQ(after[i].devices, before[i].devices);
            EXPECT_EQ(after[i].path, before[i].path);
            EXPECT_EQ(after[i].buffers, before[i].buffers);
        }
        EXPECT_FALSE(fs::exists(C("GAME")));
    }
}

}  // namespace
