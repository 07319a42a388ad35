#include <gtest/gtest.h>

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "install/disk_prompts.h"
#include "install/installation_run.h"
#include "install/load_from_source.h"
#include "install/run_state.h"
#include "installer_fixture.h"
#include "layout_records.h"
#include "platform/dos_files.h"
#include "platform/sim/key_names.h"
#include "toolkit/mouse.h"

namespace {

class RunTest : public InstallerFixture {
  protected:
    RunTest() {
        CoreState.SourceDrive = "A";
        CoreState.SourceRoot = "A:\\";
        CoreState.SourceRemovable = true;
        CoreState.TargetDirectory = "C:\\PROD";
        CoreState.ComSpecPath = "C:\\COMMAND.COM";
        std::filesystem::create_directories(C("PROD/DRIVERS"));
        Definition.StatusColour = 0x30;
        ScreenState.StatusWindow.attr = 0x30;
        RunState.DiskNumber = 1;
        RunState.UnpackResult = 0;
        RunState.InstallFailed = false;
        WriteFile(Disk(1) / "FILES.EXE", "files");
        WriteFile(Disk(2) / "DRIVERS.EXE", "drivers");
    }
    // A case of a table starts from an empty target, diskette 1 believed in the drive, no
    // failure yet and no layout.
    void StartAgain() {
        std::filesystem::remove_all(C("PROD"));
        std::filesystem::create_directories(C("PROD/DRIVERS"));
        screens.clear();
        RunState.DiskNumber = 1;
        RunState.InstallFailed = false;
        Layout = EmptyLayout();
    }
    sim::ProgramEnded Run(const std::string& keys) {
        pc.Keys(keys);
        RunState.UsedEntryCount = CountUsed(ListFiles);
        return RunProgram([] { InstallationRun(); });
    }
};

TEST_F(RunTest, CopiesEachEntryIntoItsDirectoryAskingForTheNextDiskette) {
    const auto end = Run("disk=0 disk=2");
    EXPECT_EQ(end.code, -1) << "the run returns";
    // The commands name no destination, so COPY writes to the current directory. The run therefore
    // has to change to the entry's directory first, and the last one is still current at the end.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/C copy A:\\FILES.EXE > Nul",
                                                    "/C copy A:\\DRIVERS.EXE > Nul"}));
    EXPECT_EQ(ReadFile(C("PROD/FILES.EXE")), "files");
    EXPECT_EQ(ReadFile(C("PROD/DRIVERS/DRIVERS.EXE")), "drivers");
    EXPECT_EQ(RunState.DiskNumber, 2);
    EXPECT_FALSE(RunState.RunAborted);
    EXPECT_FALSE(RunState.InstallFailed);
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\PROD\\DRIVERS");
}

TEST_F(RunTest, ACopyThatFailsEndsTheRunAsAFailedInstallation) {
    // A disk with less room than the file is full, and what the copy left goes; any other
    // failure is the copy's.
    const struct {
        const char* what;
        sim::Fault fault;
        int64_t free;
        const char* message;
    } cases[] = {
        {"disk full", {}, 65536, "Disk Full During Decompression - Installation Aborted"},
        {"write error",
         {"write", "C:\\PROD\\FILES.EXE", 1, 29},
         1000000,
         "Error - Cannot copy FILES.EXE"},
        {"not created",
         {"create", "C:\\PROD\\FILES.EXE", 0, 5},
         1000000,
         "Error - Cannot copy FILES.EXE"},
    };
    WriteFile(Disk(1) / "FILES.EXE", std::string(200000, 'f'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(C("PROD/FILES.EXE"));
        pc.disks.faults.clear();
        if (!c.fault.operation.empty()) {
            pc.disks.faults.push_back(c.fault);
        }
        pc.disks.SetFreeBytes('C', c.free);
        pc.disks.Insert('A', 1);
        RunState.InstallFailed = false;
        pc.log.clear();
        screens.clear();
        const auto end = Run("Enter");
        EXPECT_EQ(end.code, -1) << "the run returns";
        EXPECT_TRUE(ScreensContain(c.message));
        EXPECT_TRUE(RunState.InstallFailed);
        EXPECT_FALSE(RunState.RunAborted);
        EXPECT_EQ(Commands(), (std::vector<std::string>{"/C copy A:\\FILES.EXE > Nul"}))
            << "no later entry is loaded";
        EXPECT_FALSE(ScreensContain("All Files Successfully Installed"));
        EXPECT_TRUE(pc.script.Done(pc)) << "the error box took the one key";
    }
}

TEST_F(RunTest, EscAtTheDisketteChangeStillCopiesThenEnds) {
    // A third entry gives the run something left to do, so a count of two commands shows that it
    // stopped after the entry where Esc was pressed.
    Definition.File(3).FileName = "THIRD.DAT";
    Run("disk=0 ~Esc Enter");
    EXPECT_TRUE(RunState.RunAborted);
    EXPECT_TRUE(RunState.InstallFailed);
    EXPECT_EQ(Commands().size(), 2u) << "the copy of the missing file is still given";
    EXPECT_TRUE(ScreensContain("Place Disk 2 in Drive A"));
    EXPECT_TRUE(ScreensContain("Installation Aborted by Operator - Press any Key"));
}

TEST_F(RunTest, AFailedCopyEndsWithoutTheOperatorsAbortMessage) {
    // With COMSPEC gone from the environment and the stored path cleared, the copy fails without
    // Esc being pressed, so the operator must not be blamed for it.
    pc.environment.clear();
    CoreState.ComSpecPath.Clear();
    Run("Enter Enter");
    EXPECT_TRUE(RunState.InstallFailed);
    EXPECT_FALSE(ScreensContain("Aborted by Operator"));
}

TEST_F(RunTest, EnterInTheRemovalBoxDoesNotEndIt) {
    // Diskette 2 replaces diskette 1 with no empty drive in between, and this alone moves the run
    // on; the two Enter keys before it change nothing.
    Run("~Enter ~Enter disk=2");
    EXPECT_FALSE(RunState.RunAborted);
    EXPECT_EQ(ReadFile(C("PROD/DRIVERS/DRIVERS.EXE")), "drivers");
}

// The mouse gives its keys at a diskette prompt as elsewhere: a left click looks at the drive
// at once (and does not end the removal box while the diskette is in), the right button is Esc.
TEST_F(RunTest, TheMouseAnswersTheDisketteChange) {
    const struct {
        const char* keys;
        bool aborted;
    } cases[] = {
        {"mouse=left disk=0 mouse=left disk=2", false},
        {"disk=0 mouse=right mouse=left", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        StartAgain();
        pc.disks.Insert('A', 1);
        MouseState.MousePresent = true;
        PlaceMouse(MouseRestColumn, MouseRestRow);
        Run(c.keys);
        EXPECT_TRUE(pc.script.Done(pc)) << "each click was read";
        EXPECT_EQ(RunState.RunAborted, c.aborted);
        EXPECT_EQ(std::filesystem::exists(C("PROD/DRIVERS/DRIVERS.EXE")), !c.aborted);
    }
    uint8_t disk = 2;
    pc.Keys("mouse=right");
    EXPECT_FALSE(InsertDiskPrompt("A:\\NOWHERE.P03", disk));
    EXPECT_TRUE(pc.script.Done(pc));
}

TEST_F(RunTest, AnEmptyTableAbortsWithItsMessage) {
    // With every name blank, Run counts 0 used entries.
    for (FileEntry& entry : Definition.Files) {
        entry.FileName = "";
    }
    Run("Enter");
    EXPECT_TRUE(ScreensContain("No Executable Files to Copy - Installation Aborted"));
    EXPECT_TRUE(RunState.InstallFailed);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Row(25).find("Installation Aborted"), std::string::npos) << "the footer is back";
}

TEST_F(RunTest, QuestionsDecideWhetherAnEntryIsInstalled) {
    Definition.File(1).Question = "Install the files?";
    Definition.File(2).Question = "   ";
    // DRIVERS.EXE is put on diskette 1 as well, so that no diskette prompt takes a key. The single
    // 'n' then answers entry 1, and entry 2 is copied unasked because its question is blank.
    WriteFile(Disk(1) / "DRIVERS.EXE", "drivers");
    Run("'n'");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/C copy A:\\DRIVERS.EXE > Nul"}));
    EXPECT_FALSE(std::filesystem::exists(C("PROD/FILES.EXE")));
}

TEST_F(RunTest, KindsAreComparedExactly) {
    Definition.File(1).Kind = 'e';
    Definition.File(1).Question = "Copy it?";
    Definition.File(2).FileName = "";
    // Enter accepts the question, so the file is copied.
    Run("Enter");
    EXPECT_TRUE(ScreensContain("Copy it?")) << "a lower-case e is a copy-only entry";
    EXPECT_EQ(ReadFile(C("PROD/FILES.EXE")), "files");
}

TEST_F(RunTest, AKindEEntryIsNeitherAskedNorLoaded) {
    Definition.File(1).Kind = KindExecute;
    Definition.File(1).Question = "NOW";
    Definition.File(2).FileName = "";
    // The script is empty, so a question would find no key to answer it.
    Run("");
    EXPECT_FALSE(ScreensContain("NOW"));
    EXPECT_FALSE(std::filesystem::exists(C("PROD/FILES.EXE")));
}

TEST_F(RunTest, ABlankNameInsideTheRangeIsHandledLikeAnyEntry) {
    // The root of the diskette is no file, so the blank entry asks for the next diskette.
    Definition.File(2).FileName = "";
    // Naming entry 3 stretches the used range over the blank entry 2. Entry 1 is copied, entry 2
    // prompts and gets Esc, its copy command is still given with the bare root as its source, and
    // entry 3 is not reached.
    Definition.File(3).FileName = "FILES.EXE";
    Run("disk=0 ~Esc Enter");
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{"/C copy A:\\FILES.EXE > Nul", "/C copy A:\\ > Nul"}));
    EXPECT_TRUE(RunState.RunAborted);
}

TEST_F(RunTest, TheSuccessPauseEndsEarlyAndLeavesTheKey) {
    Definition.File(2).FileName = "";
    const uint64_t start = pc.clock.now;
    Run("~'k'");
    EXPECT_LT(pc.clock.now - start, 2000u);
    ASSERT_FALSE(pc.keyboard.Empty());
    // The low byte of a keyboard word is the character. The pause only notices the key and leaves
    // it for the next reader.
    EXPECT_EQ(pc.keyboard.Front() & 0xFF, 'k');
}

TEST_F(RunTest, AMissingTargetDirectoryIsFatal) {
    std::filesystem::remove_all(C("PROD"));
    const auto end = Run("");
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::FatalError);
    EXPECT_EQ(end.code, 3);
}

TEST_F(RunTest, WaitSecondsPausesInTenthsAndStopsForAKey) {
    const uint64_t start = pc.clock.now;
    WaitSeconds(2);
    EXPECT_EQ(pc.clock.now - start, 2000u);
    // The key arrives 450 ms into the wait, but the pause looks once in a tenth of a second, so it
    // ends at 500 ms. The key stays in the buffer.
    pc.clock.At(pc.clock.now + 450, [this] { pc.keyboard.Type(0x1C0D); });
    const uint64_t second = pc.clock.now;
    WaitSeconds(3);
    EXPECT_EQ(pc.clock.now - second, 500u);
    EXPECT_FALSE(pc.keyboard.Empty());
}

// The layout block names the diskette that holds each file: with diskette 1 out of the drive
// from the start, the installer asks to put diskette 1 back (no removal box), where without the
// block it asks to remove it and to place diskette 2. A copied file that does not match its
// record is named with its diskette, and the installation fails.
TEST_F(RunTest, TheLayoutAsksForTheDisketteThatHoldsTheFileAndProvesTheCopy) {
    const auto put = [](int entry, uint8_t disk, const std::string& bytes, bool wrong) {
        SetLayoutRecord(Layout.Records[Layout.RecordCount++], entry, disk, bytes, wrong);
    };
    // The user leaves the drive empty a while before putting diskette 1 in, and later
    // changes to diskette 2 for DRIVERS.EXE.
    const struct {
        bool layout;
        bool damaged;
        const char* asked;
        int disk;  // the diskette the installer believes in the drive at the end
        const char* error;
    } cases[] = {
        {true, false, "Place Disk 1 in Drive A", 2, nullptr},
        {true, true, "Place Disk 1 in Drive A", 2, "Error - DRIVERS.EXE is damaged (Disk 2)"},
        {false, false, "Place Disk 2 in Drive A", 3, nullptr},
    };
    for (const auto& c : cases) {
        StartAgain();
        if (c.layout) {
            Layout.DisketteCount = 2;
            put(1, 1, "files", false);
            put(2, 2, "drivers", c.damaged);
        }
        pc.disks.Insert('A', 0);
        Run(std::string("disk=0 disk=1 disk=0 disk=2") + (c.error != nullptr ? " Enter" : ""));
        EXPECT_TRUE(ScreensContain(c.asked)) << c.asked;
        EXPECT_EQ(ReadFile(C("PROD/FILES.EXE")), "files");
        EXPECT_EQ(RunState.DiskNumber, c.disk);
        EXPECT_EQ(RunState.InstallFailed, c.error != nullptr);
        if (c.error != nullptr) {
            EXPECT_TRUE(ScreensContain(c.error));
        }
    }
}

// A diskette that holds a file of the name asked for but not of its laid size is another
// product's (or another version's): the prompt says so and asks again, and the copy waits for
// the right one. Without the layout the file is taken.
TEST_F(RunTest, ADisketteWhoseFileIsNotTheLaidOneIsTheWrongDiskette) {
    Definition.ProductTitle = CountedString<30>(" ACME PINBALL 2.0  ");
    std::filesystem::create_directories(Dir("foreign"));
    WriteFile(root / "foreign" / "DRIVERS.EXE", "another product's drivers");
    pc.disks.MapDiskettes('A', {Disk(1), Disk(2), Dir("foreign")});
    for (const bool layout : {true, false}) {
        SCOPED_TRACE(layout);
        StartAgain();
        if (layout) {
            Layout.DisketteCount = 2;
            Layout.RecordCount = 2;
            SetLayoutRecord(Layout.Records[0], 1, 1, "files");
            SetLayoutRecord(Layout.Records[1], 2, 2, "drivers");
        }
        pc.disks.Insert('A', 1);
        Run(layout ? "disk=0 disk=3 Enter disk=2" : "disk=0 disk=3");
        EXPECT_EQ(ScreensContain("This is not Disk 2 of ACME PINBALL 2.0"), layout);
        EXPECT_EQ(ReadFile(C("PROD/DRIVERS/DRIVERS.EXE")),
                  layout ? "drivers" : "another product's drivers");
        EXPECT_FALSE(RunState.InstallFailed);
        EXPECT_TRUE(pc.script.Done(pc));
    }
    // A part's prompt ends on the other diskette too, for its caller to say so (as the
    // layout_wrong_diskette scenario shows) and ask again.
    Layout = EmptyLayout();
    Layout.DisketteCount = 2;
    LayoutRecord part{};
    SetLayoutRecord(part, 1, 2, "drivers");
    pc.disks.Insert('A', 0);
    pc.Keys("disk=3");
    uint8_t disk = 1;
    EXPECT_TRUE(InsertDiskPrompt("A:\\DRIVERS.EXE", disk, &part));
    EXPECT_FALSE(DiskHolds("A:\\DRIVERS.EXE", &part));
    EXPECT_TRUE(DiskHolds("A:\\DRIVERS.EXE", nullptr));
    EXPECT_EQ(disk, 2);
}

// An archive is proved before it runs: one that does not match its record (another product's
// of the same size, a damaged one) is never started.
TEST_F(RunTest, AnArchiveIsProvedBeforeItRuns) {
    int runs = 0;
    pc.programs["C:\\PROD\\FILES.EXE"] = [&](sim::ChildProgram&) -> uint8_t {
        ++runs;
        return 0;
    };
    Definition.File(1).Kind = KindArchive;
    Definition.File(2).FileName = CountedString<12>("");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        runs = 0;
        screens.clear();
        RunState.InstallFailed = false;
        Layout = EmptyLayout();
        Layout.DisketteCount = 1;
        Layout.RecordCount = 1;
        SetLayoutRecord(Layout.Records[0], 1, 1, "files", damaged);
        Run(damaged ? "Enter Enter" : "");
        EXPECT_EQ(runs, damaged ? 0 : 1);
        EXPECT_EQ(ScreensContain("Error - FILES.EXE is damaged (Disk 1)"), damaged);
        EXPECT_EQ(RunState.InstallFailed, damaged);
    }
}

// Exit code 2 says that the disk is full only from an archive that the layout marks as ours;
// from any other program it is a failure like any other.
TEST_F(RunTest, ExitCodeTwoIsADiskFullOnlyFromAnArchiveOfOurs) {
    pc.programs["C:\\PROD\\FILES.EXE"] = [](sim::ChildProgram&) -> uint8_t { return 2; };
    Definition.File(1).Kind = KindArchive;
    Definition.File(2).FileName = CountedString<12>("");
    const struct {
        bool layout, ours;
        const char* message;
    } cases[] = {
        {true, true, "Disk Full During Decompression - Installation Aborted"},
        {true, false, "Fatal Error During Decompression. CONSULT YOUR SUPPLIER !!."},
        {false, false, "Fatal Error During Decompression. CONSULT YOUR SUPPLIER !!."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        screens.clear();
        RunState.UnpackResult = 0;
        RunState.InstallFailed = false;
        Layout = EmptyLayout();
        if (c.layout) {
            Layout.DisketteCount = 1;
            Layout.RecordCount = 1;
            SetLayoutRecord(Layout.Records[0], 1, 1, "files");
            Layout.Records[0].entry |= c.ours ? LaidOurArchive : 0;
        }
        Run("Enter");
        EXPECT_EQ(RunState.UnpackResult, 2);
        EXPECT_TRUE(ScreensContain(c.message));
    }
}

TEST_F(RunTest, InsertDiskPromptWaitsForTheFile) {
    // The number follows the diskette in the drive: a file there keeps it, a prompt asks for
    // the next one.
    uint8_t disk = 1;
    EXPECT_TRUE(InsertDiskPrompt("A:\\FILES.EXE", disk));
    // Screens are recorded when a key is read, so an empty list shows that the prompt did not
    // wait.
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(disk, 1);
    pc.Keys("disk=2");
    disk = 11;
    EXPECT_TRUE(InsertDiskPrompt("A:\\DRIVERS.EXE", disk));
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\DRIVERS.EXE  (Disk:12)"));
    EXPECT_EQ(disk, 12);
    pc.Keys("~Esc");
    disk = 2;
    // Esc is the way out when the file does not turn up; the prompt then returns false.
    EXPECT_FALSE(InsertDiskPrompt("A:\\NOWHERE.P03", disk));
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\NOWHERE.P03  (Disk:3)"));
}

TEST_F(RunTest, TheHeaderShowsAsMuchOfTheTargetAsFits) {
    const struct {
        const char* title;
        int length, room;
    } cases[] = {{"ABCDEFGHIJKLMNOPQRST", 43, 34},
                 {"ABCDEFGHIJKLMN", 37, 40},
                 {"", 23, 40},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 53, 24}};
    for (const auto& c : cases) {
        Definition.ProductTitle = Text(c.title);
        // The target has 42 characters, more than the widest room, so the room and not the path
        // sets what is shown. The header length is the title plus 23, and the room is 77 less that
        // length, at most 40: a title of 20 gives 43 and 34, while an empty title gives 23 and 40
        // instead of 54.
        CoreState.TargetDirectory = Text("C:\\A23456789012345678901234567890123456789");
        DrawInstallHeader();
        EXPECT_EQ(ScreenState.HeaderLength, c.length) << c.title;
        EXPECT_EQ(ScreenState.HeaderRoom, c.room) << c.title;
        // Attrs has two digits for a cell, so the column is doubled: length 43 looks at offset 90,
        // the cell at index 45.
        EXPECT_EQ(Attrs(3).substr((c.length + 2) * 2, 2), "70") << c.title;
    }
}

}  // namespace
