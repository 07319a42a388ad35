#include <gtest/gtest.h>

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "install/run_state.h"
#include "installer_fixture.h"
#include "platform/dos_files.h"
#include "toolkit/screen.h"

namespace {

class MainFlowTest : public InstallerFixture {
  protected:
    MainFlowTest() {
        Definition.File(2).FileName = "";
        WriteFile(Disk(1) / "FILES.EXE", "files");
    }
    void ExpectOrderlyEnd(const sim::ProgramEnded& end) {
        EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Exit);
        EXPECT_EQ(end.code, 0);
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
            EXPECT_EQ(Attrs(row), Repeat("07", 80)) << "row " << row;
        }
        EXPECT_EQ(pc.screen.cursorStart, 6) << "the cursor found at start-up";
    }
};

TEST_F(MainFlowTest, TitleBarCentresTheTitle) {
    const struct {
        const char* title;
        int start;
        int length;
    } cases[] = {{"ABCDEFGHIJKLMNOPQRST", 28, 22}, {"   ", 38, 2}, {" X ", 38, 3}};
    for (const auto& c : cases) {
        Definition.ProductTitle = Text(c.title);
        DrawTitleBar();
        const std::string row = Row(1);
        std::string expected;
        for (int column = 1; column <= 80; ++column) {
            expected += column >= c.start && column < c.start + c.length ? "." : "─";
        }
        std::string shape;
        for (int column = 1; column <= 80; ++column) {
            shape += pc.screen.At(column, 1).ch == 0xC4 ? "─" : ".";
        }
        EXPECT_EQ(shape, expected) << "title '" << c.title << "'";
    }
}

TEST_F(MainFlowTest, EscAtTheTargetEndsWithTheAbortMessage) {
    const auto end = Install("Esc Enter");
    EXPECT_TRUE(ScreensContain("Installation Aborted by Operator - Press any Key"));
    ExpectOrderlyEnd(end);
    EXPECT_FALSE(std::filesystem::exists(C("QX650250")));
}

TEST_F(MainFlowTest, ACompleteInstallationEndsInTheTargetOrTheStartDirectory) {
    std::filesystem::create_directories(C("WORK"));
    ASSERT_EQ(platform::DosChangeDirectory("C:\\WORK"), 0);
    const auto end = Install("Enter Enter Enter");
    ExpectOrderlyEnd(end);
    EXPECT_TRUE(ScreensContain("Change To Application Directory?"));
    EXPECT_TRUE(ScreensContain("Installation Complete - Press any key to continue"));
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\QX650250");
    EXPECT_EQ(ReadFile(C("QX650250/FILES.EXE")), "files");
}

TEST_F(MainFlowTest, AFailedCopyIsNoCompleteInstallation) {
    WriteFile(Disk(1) / "FILES.EXE", std::string(200000, 'f'));
    pc.disks.SetFreeBytes('C', 65536);
    Definition.SpaceNeeded = "0";
    Definition.FilesMinimum = "   30";
    const auto end = Install("Enter Enter Enter Enter");
    ExpectOrderlyEnd(end);
    EXPECT_TRUE(ScreensContain("Error - Cannot copy FILES.EXE"));
    EXPECT_TRUE(ScreensContain("Installation Aborted - <<RunTime Error>>"));
    EXPECT_FALSE(ScreensContain("Installation Complete"));
    EXPECT_FALSE(ScreensContain("Update your CONFIG.SYS?"));
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.SYS")));
}

TEST_F(MainFlowTest, ALowerCaseDriveLetterInTheDefaultDirectoryInstalls) {
    // The edit field upper-cases only what is typed; Enter keeps the stored text.
    Definition.DefaultDirectory = Text("c:\\STARMINE");
    const auto end = Install("Enter Enter Enter");
    ExpectOrderlyEnd(end);
    EXPECT_EQ(ReadFile(C("STARMINE/FILES.EXE")), "files");
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\STARMINE");
}

TEST_F(MainFlowTest, CtrlBreakClearsTheScreenAndGoesBackToTheStartDirectory) {
    // At the second entry's question the run stands in the target directory.
    std::filesystem::create_directories(C("WORK"));
    ASSERT_EQ(platform::DosChangeDirectory("C:\\WORK"), 0);
    Definition.File(2).FileName = "MORE.EXE";
    Definition.File(2).Question = "Install more?";
    const auto end = Install("Enter Break");
    EXPECT_EQ(end.code, 255);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/C copy A:\\FILES.EXE > Nul"}))
        << "entry 1 was copied in the target directory";
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\WORK");
    EXPECT_EQ(Row(1), "^C" + std::string(78, ' '));
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(Attrs(row), Repeat("07", 80)) << "row " << row;
    }
}

TEST_F(MainFlowTest, NoToTheDirectoryQuestionGoesBackToTheStartDirectory) {
    std::filesystem::create_directories(C("WORK"));
    ASSERT_EQ(platform::DosChangeDirectory("C:\\WORK"), 0);
    ExpectOrderlyEnd(Install("Enter 'n' Enter"));
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\WORK");
}

TEST_F(MainFlowTest, FreeSpaceDecidesWhetherTheRunStarts) {
    const struct {
        const char* spaceNeeded;
        int64_t free;
        bool runs;
    } cases[] = {{" 3500000", 1000, false}, {"    512", 1000, true}, {"    513", 1000, false},
                 {"    0", 100, true},      {"  lots", 100, true},   {"", 100, true},
                 // Beyond eight digits build writes hexadecimal; the largest the field holds.
                 {"$66C4000", 107757568, true},  {"$66C4000", 107757568 - 2048, false},
                 {"99999999", 100001792, true},  {"$FFFFFFF", 268435456 - 8192, false},
                 {"$FFFFFFF", 268435456, true}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(C("QX650250"));
        pc.log.clear();
        screens.clear();
        Definition.SpaceNeeded = Text(c.spaceNeeded);
        Definition.DefaultDirectory = Text("C:\\QX650250");
        // The target directory takes a cluster before the space is measured.
        pc.disks.SetFreeBytes('C', c.free);
        pc.disks.SetFreeBytes('C', c.free + pc.disks.Get('C').ReportedCluster());
        const auto end = Install(c.runs ? "Enter Enter Enter" : "Enter Enter");
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(std::filesystem::exists(C("QX650250/FILES.EXE")), c.runs)
            << "needs '" << c.spaceNeeded << "' with " << c.free << " free";
        EXPECT_TRUE(std::filesystem::exists(C("QX650250"))) << "the directories come first";
    }
    EXPECT_FALSE(ScreensContain("Needs "));
}

TEST_F(MainFlowTest, TheSpaceMessageShowsTheStoredTextAndTheFreeBytes) {
    pc.disks.SetFreeBytes('C', 4096 + 512);  // and a cluster for the target directory
    Install("Enter Enter");
    EXPECT_TRUE(ScreensContain("Needs  3500000 bytes - only    4096 available"));
    EXPECT_TRUE(RunState.InstallFailed);
}

TEST_F(MainFlowTest, ATargetWithoutADriveIsMeasuredOnTheCurrentDrive) {
    pc.disks.MapDrive('D', Dir("d"));
    pc.disks.SetFreeBytes('D', 512 + 10);  // a cluster for the directory and less than another
    pc.disks.currentDrive = 4;
    Install("F5 'apps' Enter Enter");
    EXPECT_TRUE(ScreensContain("only       0 available"));
    EXPECT_TRUE(std::filesystem::exists(root / "d" / "APPS"));
}

TEST_F(MainFlowTest, WithoutContactLinesNoBoxIsDrawnButItsPlaceIsCleared) {
    for (auto& line : Definition.ContactLines.lines) {
        line = Text("");
    }
    Install("Esc Enter");
    const std::string first = screens.at(0);
    EXPECT_EQ(first.find("┌"), first.find("┌", 0)) << "only the edit field";
    EXPECT_EQ(first.find("┌"), std::string::npos);
}

TEST_F(MainFlowTest, ContactLinesAreExpandedBeforeThePrompt) {
    Definition.ContactLines.lines[0] = Text(
        "Current drive \xA8"
        "D, source \xA8S");
    std::filesystem::create_directories(root / "d");
    pc.disks.MapDrive('D', root / "d");
    pc.disks.currentDrive = 4;
    Install("Esc Enter");
    EXPECT_TRUE(ScreensContain("Current drive D, source A"));
}

TEST_F(MainFlowTest, WithoutCOMSPECTheCopyFailsAndEndsTheInstallation) {
    pc.environment.clear();
    ExpectOrderlyEnd(Install("Enter Enter Enter Enter"));
    EXPECT_FALSE(std::filesystem::exists(C("QX650250/FILES.EXE")));
    EXPECT_TRUE(ScreensContain("Error - Cannot copy FILES.EXE"));
    EXPECT_TRUE(ScreensContain("Installation Aborted - <<RunTime Error>>"));
}

}  // namespace
