#include <gtest/gtest.h>

#include <cstring>

#include "core/install_definition.h"
#include "core/install_layout.h"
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
    void ExpectOrderlyEnd(const sim::ProgramEnded& end, int code = 0) {
        EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Exit);
        EXPECT_EQ(end.code, code);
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
    ExpectOrderlyEnd(end, 213);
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
    const auto end = Install("Enter Enter");
    ExpectOrderlyEnd(end, 212);
    EXPECT_TRUE(ScreensContain("Disk Full During Decompression - Installation Aborted"));
    EXPECT_FALSE(ScreensContain("<<RunTime Error>>"));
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
    } cases[] = {{" 3500000", 1000, false},
                 {"    512", 1000, true},
                 {"    513", 1000, false},
                 {"    0", 100, true},
                 {"  lots", 100, true},
                 {"", 100, true},
                 // Beyond eight digits build writes hexadecimal; the largest the field holds.
                 {"$66C4000", 107757568, true},
                 {"$66C4000", 107757568 - 2048, false},
                 {"99999999", 100001792, true},
                 {"$FFFFFFF", 268435456 - 8192, false},
                 {"$FFFFFFF", 268435456, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(platform::DosChangeDirectory("C:\\"), 0) << "out of the one to remove";
        std::filesystem::remove_all(C("QX650250"));
        pc.log.clear();
        screens.clear();
        Definition.SpaceNeeded = Text(c.spaceNeeded);
        Definition.DefaultDirectory = Text("C:\\QX650250");
        // The target directory takes a cluster before the space is measured.
        pc.disks.SetFreeBytes('C', c.free);
        pc.disks.SetFreeBytes('C', c.free + pc.disks.Get('C').ReportedCluster());
        const auto end = Install(c.runs ? "Enter Enter Enter" : "Enter Enter");
        EXPECT_EQ(end.code, c.runs ? 0 : 212);
        EXPECT_EQ(std::filesystem::exists(C("QX650250/FILES.EXE")), c.runs)
            << "needs '" << c.spaceNeeded << "' with " << c.free << " free";
        EXPECT_EQ(std::filesystem::exists(C("QX650250")), c.runs) << "made, then removed";
    }
    EXPECT_FALSE(ScreensContain("Needs "));
}

TEST_F(MainFlowTest, TheSpaceMessageShowsTheStoredTextAndTheFreeBytes) {
    pc.disks.SetFreeBytes('C', 4096 + 512);  // and a cluster for the target directory
    Install("Enter Enter");
    EXPECT_TRUE(ScreensContain("Needs  3500000 bytes - only    4096 available"));
    EXPECT_TRUE(RunState.InstallFailed);
}

// The layout block gives the need for each cluster size; the installer takes its target's, a
// cluster of no power of two (DOSBox's folders report 127 sectors) as the next. Without the
// layout's figures the definition's stands.
TEST_F(MainFlowTest, TheLayoutGivesTheNeedForTheTargetsClusters) {
    const struct {
        bool laid;
        int64_t cluster, free;
        const char* shortOf;  // the message, or null when the run starts
    } cases[] = {
        {true, 8192, 65536, nullptr},
        // The target directory, made before the free space is asked, takes its cluster.
        {true, 32768, 65536, "Needs 66000 bytes - only   32768 available"},
        {true, 65024, 130048, "Needs 132000 bytes - only   65024 available"},
        {true, 512, 20480, nullptr},
        {false, 32768, 65536, nullptr},
    };
    for (const auto& c : cases) {
        // A complete run leaves the user in the target, which goes before the next one.
        ASSERT_EQ(platform::DosChangeDirectory("C:\\"), 0);
        std::filesystem::remove_all(C("QX650250"));
        screens.clear();
        Definition.SpaceNeeded = Text("1000");
        Layout = EmptyLayout();
        Layout.DisketteCount = 1;
        for (int i = 0; c.laid && i < LayoutNeedCount; ++i) {
            // 16500 bytes on clusters of 512 bytes to 8 KB, then 33000, 66000 and 132000.
            const uint32_t need = i <= 4 ? 16500 : 16500u << (i - 4);
            std::memcpy(Layout.Needs[i], &need, 4);
        }
        pc.disks.Get('C').clusterBytes = c.cluster;
        pc.disks.SetFreeBytes('C', c.free);
        Install(c.shortOf == nullptr ? "Enter Enter Enter" : "Enter Enter");
        EXPECT_EQ(std::filesystem::exists(C("QX650250/FILES.EXE")), c.shortOf == nullptr)
            << c.cluster;
        if (c.shortOf != nullptr) {
            EXPECT_TRUE(ScreensContain(c.shortOf)) << c.shortOf;
        }
    }
}

TEST_F(MainFlowTest, ATargetWithoutADriveIsMeasuredOnTheCurrentDrive) {
    pc.disks.MapDrive('D', Dir("d"));
    pc.disks.SetFreeBytes('D', 512 + 10);  // a cluster for the directory and less than another
    pc.disks.currentDrive = 4;
    Install("F5 'apps' Enter Enter");
    EXPECT_TRUE(ScreensContain("only       0 available"));
    EXPECT_FALSE(std::filesystem::exists(root / "d" / "APPS")) << "made, then removed";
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
    ExpectOrderlyEnd(Install("Enter Enter"), 212);
    EXPECT_FALSE(std::filesystem::exists(C("QX650250"))) << "made, left empty, removed";
    EXPECT_TRUE(ScreensContain("Error - Cannot copy FILES.EXE"));
}

// Each end but the complete installation: one message that says why, one key, the user back
// in the directory of the start, nothing made left empty, and the code that tells.
TEST_F(MainFlowTest, AFailedOrAbortedInstallationEndsWhereItStartedWithItsCode) {
    using Setup = void (*)(sim::SimPc&);
    const Setup nothing = [](sim::SimPc&) {};
    const Setup littleSpace = [](sim::SimPc& pc) { pc.disks.SetFreeBytes('C', 1000); };
    const Setup noComspec = [](sim::SimPc& pc) { pc.environment.clear(); };
    const Setup secondDiskette = [](sim::SimPc&) { Definition.File(2).FileName = "MORE.EXE"; };
    const struct {
        const char* what;
        Setup setup;
        const char* keys;
        int code;
        const char* shown;
        bool targetLeft;  // C:\QX650250 holds FILES.EXE
    } cases[] = {
        {"Esc at the target", nothing, "Esc Enter", 213, "Installation Aborted by Operator", false},
        {"too little space", littleSpace, "Enter Enter", 212, "Needs  3500000 bytes - only", false},
        {"no command interpreter", noComspec, "Enter Enter", 212, "Error - Cannot copy FILES.EXE",
         false},
        {"Esc at a diskette prompt", secondDiskette, "Enter disk=0 ~Esc Enter", 213,
         "Installation Aborted by Operator", true},
        {"a key typed during the tone", secondDiskette, "Enter disk=0 ~Esc ~Enter", 213,
         "Installation Aborted by Operator", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(C("QX650250"));
        std::filesystem::create_directories(C("WORK/EMPTY"));
        pc.disks.currentDrive = 3;
        ASSERT_EQ(platform::DosChangeDirectory("C:\\WORK"), 0);
        screens.clear();
        pc.environment["COMSPEC"] = "C:\\COMMAND.COM";
        pc.disks.SetFreeBytes('C', 10000000);
        pc.disks.Insert('A', 1);
        Definition.File(2).FileName = "";
        c.setup(pc);
        ExpectOrderlyEnd(Install(c.keys), c.code);
        EXPECT_TRUE(ScreensContain(c.shown)) << c.shown;
        EXPECT_FALSE(ScreensContain("RunTime Error"));
        EXPECT_TRUE(pc.script.Done(pc)) << "one key";
        EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\WORK");
        EXPECT_EQ(std::filesystem::exists(C("QX650250")), c.targetLeft);
        EXPECT_TRUE(std::filesystem::is_directory(C("WORK/EMPTY"))) << "not the installation's";
    }
}

// A user who started the installer from its diskette's drive goes back to that drive, empty
// as it may be after the abort, and what was made is removed first.
TEST_F(MainFlowTest, AnAbortStartedFromTheDisketteDriveEndsThereThoughItIsEmpty) {
    Definition.File(2).FileName = "MORE.EXE";
    Definition.File(2).SubDirectory = Text("EXTRAS");
    pc.disks.currentDrive = 1;
    ExpectOrderlyEnd(Install("Enter disk=0 ~Esc Enter"), 213);
    EXPECT_EQ(pc.disks.currentDrive, 1);
    EXPECT_FALSE(std::filesystem::exists(C("QX650250/EXTRAS"))) << "made, left empty, removed";
}

// A directory made for an entry answered No goes again when nothing was put there; one that
// was there before stays, empty or not.
TEST_F(MainFlowTest, TheDirectoryOfAnEntryAnsweredNoIsRemovedWhenTheInstallationMadeIt) {
    Definition.File(2).FileName = "MORE.EXE";
    Definition.File(2).SubDirectory = Text("EXTRAS\\DEEP");
    Definition.File(2).Question = Text("Install the extras?");
    Definition.File(3).FileName = "MUSIC.DAT";
    Definition.File(3).SubDirectory = Text("MUSIC");
    Definition.File(3).Question = Text("Install the music?");
    WriteFile(Disk(1) / "MORE.EXE", "more");
    WriteFile(Disk(1) / "MUSIC.DAT", "music");
    std::filesystem::create_directories(C("QX650250/MUSIC"));
    ExpectOrderlyEnd(Install("Enter Enter 'n' 'n' Enter Enter"));
    EXPECT_TRUE(ScreensContain("Install the music?"));
    EXPECT_EQ(ReadFile(C("QX650250/FILES.EXE")), "files");
    EXPECT_FALSE(std::filesystem::exists(C("QX650250/EXTRAS")));
    EXPECT_TRUE(std::filesystem::is_directory(C("QX650250/MUSIC"))) << "the user's own";
}

}  // namespace
