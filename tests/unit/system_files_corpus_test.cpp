// The system-file updates on the files that real DOS machines carry (tests/fixtures/
// system_files/: DOS 6 with a start menu, Windows 3.1, SET PATH=, lower case, a PATH at its
// limit, Ctrl+Z, FreeDOS 1.3, empty files), each installed once and then again, judged by what
// DOS makes of the result at the next start in every configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "dos_startup.h"
#include "installer_fixture.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"

namespace fs = std::filesystem;

namespace {

const std::string Driver = "C:\\GAME\\GAME.SYS";
const std::string Call = "CALL C:\\GAME\\START.BAT";
const std::string Target = "C:\\GAME";

// The items of list other than item.
std::vector<std::string> Without(std::vector<std::string> list, const std::string& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    return list;
}

class SystemFilesCorpusTest : public InstallerFixture {
  protected:
    SystemFilesCorpusTest() {
        CoreState.ComSpecPath = "C:\\COMMAND.COM";
        CoreState.TargetDirectory = Text(Target.c_str());
        Definition.AddToPath = FlagYes;
        Definition.AutoexecLines.lines[0] = Text(Call.c_str());
        Definition.ConfigLines.lines[0] = Text(("DEVICE=" + Driver).c_str());
        Definition.FilesMinimum = "   30";
    }
    // Every file on drive C, by its path.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(C())) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), C()).string()] = ReadFile(entry.path());
            }
        }
        return files;
    }
    // Both offers answered Yes, and a key for any box after them.
    void InstallOnce() {
        screens.clear();
        pc.Keys("Enter Enter Enter Enter");
        const sim::ProgramEnded end = RunProgram([] {
            OfferConfigUpdate();
            OfferAutoexecUpdate();
        });
        EXPECT_EQ(end.code, -1);
    }
};

struct Case {
    const char* name;
    bool freeDos;
    const char* configFile;  // the files in force
    const char* batchFile;
    int configurations;
    bool pathTakesTarget;  // false: the PATH line has no room for it
};

const Case Cases[] = {
    {"dos6_menu", false, "CONFIG.SYS", "AUTOEXEC.BAT", 2, true},
    {"windows31", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, true},
    {"set_path", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, true},
    {"lower_case", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, true},
    {"long_path", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, false},
    {"ctrl_z", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, true},
    {"freedos13", true, "FDCONFIG.SYS", "FDAUTO.BAT", 3, true},
    {"empty", false, "CONFIG.SYS", "AUTOEXEC.BAT", 1, true},
};

TEST_F(SystemFilesCorpusTest,
       EveryConfigurationStartsWithTheProductOnceAfterOneOrTwoInstallations) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(C());
        fs::copy(fs::path(SYSTEM_FILES_CORPUS) / c.name, C(), fs::copy_options::recursive);
        pc.version.oem = c.freeDos ? 0xFD : 0;
        const std::map<std::string, std::string> original = Files();
        const std::vector<dos_startup::Start> before = dos_startup::ReadStarts(C(), c.freeDos);
        ASSERT_EQ(before.size(), size_t(c.configurations));

        InstallOnce();
        EXPECT_TRUE(ScreensContain(std::string("Update your ") + c.configFile + "?"));
        EXPECT_TRUE(ScreensContain(std::string("Update your ") + c.batchFile + "?"));
        EXPECT_EQ(ScreensContain("Not added to the full PATH line: C:\\GAME"),
                  !c.pathTakesTarget);
        const std::map<std::string, std::string> once = Files();
        const std::vector<dos_startup::Start> after = dos_startup::ReadStarts(C(), c.freeDos);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const dos_startup::Start& was = before[i];
            const dos_startup::Start& is = after[i];
            SCOPED_TRACE("configuration '" + is.configuration + "'");
            EXPECT_EQ(is.configFile, c.configFile);
            EXPECT_EQ(is.batchFile, c.batchFile);
            // The product's driver loaded once, the user's as before.
            EXPECT_EQ(std::count(is.devices.begin(), is.devices.end(), Driver), 1);
            EXPECT_EQ(Without(is.devices, Driver), Without(was.devices, Driver));
            EXPECT_EQ(is.files, std::max(was.files, 30));
            EXPECT_EQ(is.buffers, was.buffers);
            // The product's batch file called once, before Windows; the user's programs as
            // before.
            EXPECT_EQ(std::count(is.commands.begin(), is.commands.end(), Call), 1);
            EXPECT_EQ(Without(is.commands, Call), was.commands);
            const auto windows = std::find(is.commands.begin(), is.commands.end(), "WIN");
            EXPECT_LT(std::find(is.commands.begin(), is.commands.end(), Call), windows);
            // The PATH holds the user's directories in their order, and the target when there
            // is room for it (twice when a line that adds to the PATH took it too).
            const std::vector<std::string> entries = dos_startup::Entries(is.path);
            EXPECT_EQ(Without(entries, Target), dos_startup::Entries(was.path));
            EXPECT_EQ(std::find(entries.begin(), entries.end(), Target) != entries.end(),
                      c.pathTakesTarget)
                << is.path;
            if (windows != is.commands.end()) {
                EXPECT_EQ(dos_startup::Entries(is.pathAtWindows), entries);
            }
        }
        // Every line is one that COMMAND.COM reads whole, or the user's own as it was.
        for (const std::string& line : dos_startup::Lines(once.at(c.batchFile))) {
            const std::string old = original.count(c.batchFile) ? original.at(c.batchFile) : "";
            EXPECT_TRUE(line.size() <= 127 || old.find(line) != std::string::npos) << line;
        }
        // The old files beside them are the user's, and the files not in force are untouched.
        for (const auto& [name, bytes] : original) {
            const std::string saved = name.substr(0, name.find('.')) + ".OLD";
            if (name == c.configFile || name == c.batchFile) {
                EXPECT_EQ(once.count(saved) ? once.at(saved) : bytes, bytes) << saved;
            } else {
                EXPECT_EQ(once.at(name), bytes) << name;
                EXPECT_EQ(once.count(saved), 0u) << saved;
            }
        }

        // Again: nothing changes, the .OLD files included, and nothing is asked but what the
        // user is to be told (the PATH line without room).
        InstallOnce();
        EXPECT_EQ(Files(), once);
        EXPECT_FALSE(ScreensContain(std::string("Update your ") + c.configFile + "?"));
        EXPECT_EQ(ScreensContain(std::string("Update your ") + c.batchFile + "?"),
                  !c.pathTakesTarget);
    }
}

TEST_F(SystemFilesCorpusTest, NoFilesAtAllGetTheProductsLinesOnly) {
    fs::remove_all(C());
    fs::create_directories(C());
    InstallOnce();
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), "FILES=30\r\nDEVICE=" + Driver + "\r\n");
    EXPECT_EQ(ReadFile(C("AUTOEXEC.BAT")), "Path=" + Target + "\r\n" + Call + "\r\n");
    const std::map<std::string, std::string> once = Files();
    InstallOnce();
    EXPECT_EQ(Files(), once);
    EXPECT_FALSE(ScreensContain("Update your"));
}

}  // namespace
