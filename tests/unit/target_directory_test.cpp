#include <gtest/gtest.h>

#include "app/main_flow.h"
#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/target_directory.h"
#include "install/run_state.h"
#include "installer_fixture.h"

namespace {

class TargetTest : public InstallerFixture {
  protected:
    TargetTest() {
        WriteFile(C("AUTOEXEC.BAT"), "@ECHO OFF\r\n");
        std::filesystem::create_directories(C("EXISTING"));
        WriteFile(Disk(1) / "FILES.EXE", "files");
    }
    bool Check(const char* path, const std::string& keys = "") {
        pc.Keys(keys);
        return CheckTarget(Text(path));
    }
};

TEST_F(TargetTest, ChecksEachKindOfPath) {
    const struct {
        const char* path;
        const char* keys;
        bool accepted;
        const char* shown;  // a text the screen shows while it waits, or ""
    } cases[] = {
        {"C:\\QX650250", "", true, ""},
        {"C:\\EXISTING", "Enter", true, "Directory of this name already exists. Continue?"},
        {"C:\\EXISTING", "'n'", false, "Directory of this name already exists. Continue?"},
        {"C:\\", "Enter", false, "Install in root directory?"},
        {"C:\\", "'y'", true, "Install in root directory?"},
        {"C:", "Enter", false, "Invalid Path"},
        {"  ", "Enter", false, "Invalid Path"},
        {"Q:\\", "Enter", false, "Invalid Drive"},
        {"C:\\AUTOEXEC.BAT", "Enter", false, "A File of this name exists!"},
        {"C:\\NEW\\DEEP", "", true, ""},
        {"C:\\NEW\\TWELVECHARSX", "Enter", false,
         "Error - C:\\NEW\\TWELVECHARSX is not a valid DOS name"},
        {"C:\\PINBALLGAMES", "Enter", false, "Error - C:\\PINBALLGAMES is not a valid DOS name"},
        {"C:\\GAMES.TOOLONG", "Enter", false, "is not a valid DOS name"},
        {"Q:\\NEW\\DEEP", "Enter", false, "Invalid path"},
        {"C:\\A+B", "Enter", false, "Error - C:\\A+B is not a valid DOS name"},
    };
    for (const auto& c : cases) {
        screens.clear();
        EXPECT_EQ(Check(c.path, c.keys), c.accepted) << c.path << " with " << c.keys;
        if (*c.shown) {
            EXPECT_TRUE(ScreensContain(c.shown)) << c.path << ": " << c.shown;
        }
        EXPECT_TRUE(pc.script.Done(pc)) << c.path << " left keys unread";
    }
    EXPECT_FALSE(std::filesystem::exists(C("QX650250"))) << "made with the entries'";
    EXPECT_FALSE(std::filesystem::exists(C("NEW")));
    EXPECT_FALSE(std::filesystem::exists(C("PINBALLG"))) << "no name cut short by DOS";
}

TEST_F(TargetTest, ARootIsTakenWithoutAQuestionWhenTheDefaultIsARoot) {
    Definition.DefaultDirectory = Text("D:\\ ");
    EXPECT_TRUE(Check("C:\\"));
}

TEST_F(TargetTest, TheExistingDirectoryQuestionClearsTheContactBox) {
    ShowContactBox();
    Check("C:\\EXISTING", "Enter");
    const std::string& screen = screens.at(0);
    EXPECT_EQ(screen.find("┌──────────────────────────────────────────────────────────────┐"),
              std::string::npos);
    EXPECT_NE(screen.find("Directory of this name already exists. Continue?"), std::string::npos);
}

TEST_F(TargetTest, ARefusedPathComesBackInTheField) {
    Definition.File(2).FileName = "";
    // The field starts again at its first position with the refused text.
    const auto end = Install("F5 'c:' Enter Enter End 'x' Enter Enter Enter");
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(C("X"))) << "C:X is completed on drive C";
    EXPECT_TRUE(ScreensContain("Invalid Path"));
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\X");
}

TEST_F(TargetTest, AShortRelativeTargetIsCompletedBeforeTheRun) {
    // Taken as it was typed, APP would name drive A at the first change of directory.
    Definition.File(2).FileName = "";
    const auto end = Install("F5 'app' Enter Enter Enter");
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Exit);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(ReadFile(C("APP/FILES.EXE")), "files");
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\APP");
}

TEST_F(TargetTest, PrepareDirectoriesMakesTheTargetAndEveryEntrysDirectory) {
    Definition.File(3).SubDirectory = Text("DATA\\SUB");
    CoreState.TargetDirectory = Text("  C:\\PROD\\ ");
    EXPECT_TRUE(PrepareDirectories(3));
    EXPECT_TRUE(std::filesystem::is_directory(C("PROD/DRIVERS")));
    EXPECT_TRUE(std::filesystem::is_directory(C("PROD/DATA/SUB")));
    EXPECT_EQ(CoreState.DirectoriesMade[0], 1);
    EXPECT_EQ(CoreState.DirectoriesMade[2], 1);
    EXPECT_EQ(CoreState.DirectoriesMade[3], 2);
}

TEST_F(TargetTest, ARootTargetPutsTheEntriesDirectlyBelowIt) {
    CoreState.TargetDirectory = Text("C:\\");
    EXPECT_TRUE(PrepareDirectories(2));
    EXPECT_TRUE(std::filesystem::is_directory(C("DRIVERS")));
}

// A directory of the target or of an entry that has no DOS name or that DOS refuses is named,
// and the field comes back with nothing made.
TEST_F(TargetTest, ADirectoryThatCannotBeMadeIsNamedAndTheFieldComesBack) {
    const struct {
        const char* what;
        const char* subdirectory;  // of entry 2
        sim::Fault fault;
        const char* shown;
    } cases[] = {
        {"a name DOS would cut short",
         "MUSICFILES",
         {},
         "Error - C:\\QX650250\\MUSICFILES is not a valid DOS name"},
        {"a character DOS refuses", "A;B", {}, "Error - C:\\QX650250\\A;B is not a valid DOS name"},
        {"DOS refuses the target",
         "DRIVERS",
         {"mkdir", "C:\\QX650250", 1, 150},
         "Error - Cannot create C:\\QX650250"},
        {"DOS refuses an entry's",
         "DRIVERS",
         {"mkdir", "DRIVERS", 1, 5},
         "Error - Cannot create C:\\QX650250\\DRIVERS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(C("QX650250"));
        screens.clear();
        pc.disks.faults.clear();
        if (!c.fault.operation.empty()) {
            pc.disks.faults.push_back(c.fault);
        }
        Definition.File(2).FileName = "";
        Definition.File(2).SubDirectory = Text(c.subdirectory);
        Definition.File(3).FileName = "LAST.EXE";
        // The box takes a key and the field comes back, where Esc ends.
        const auto end = Install("Enter Enter Esc Enter");
        EXPECT_EQ(end.code, 213);
        EXPECT_TRUE(ScreensContain(c.shown)) << c.shown;
        EXPECT_FALSE(std::filesystem::exists(C("QX650250"))) << "nothing is left made";
        EXPECT_TRUE(pc.script.Done(pc));
    }
}

}  // namespace
