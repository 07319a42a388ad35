#include <gtest/gtest.h>

#include <algorithm>

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "install/entry_steps.h"
#include "install/installation_run.h"
#include "install/run_state.h"
#include "install/split_join.h"
#include "installer_fixture.h"
#include "layout_records.h"
#include "platform/dos_files.h"

namespace {

std::string Descriptor(const std::string& joined, const std::vector<std::string>& parts,
                       const std::string& header = "Brisgow Software MULTIVOL Utility V1.00",
                       const std::string& stamp = "483749285") {
    std::string text = header + "\r\n" + joined + "\r\n" + stamp + "\r\n3\r\n";
    for (const std::string& part : parts) {
        text += part + "\r\n";
    }
    return text;
}

class SplitTest : public InstallerFixture {
  protected:
    SplitTest() {
        CoreState.SourceDrive = "A";
        CoreState.SourceRoot = "A:\\";
        CoreState.SourceRemovable = true;
        CoreState.ComSpecPath = "C:\\COMMAND.COM";
        Definition.StatusColour = 0x30;
        ScreenState.StatusWindow.attr = 0x30;
        std::filesystem::create_directories(C("T"));
        EXPECT_EQ(platform::DosChangeDirectory("C:\\T"), 0);
    }
    uint16_t Join(const std::string& keys = "") {
        pc.Keys(keys);
        uint16_t code = 0;
        const auto end =
            RunProgram([&] { code = JoinSplitParts("DATA.SI", "A:\\", disk, joined); });
        EXPECT_EQ(end.code, -1) << "the join returned";
        return code;
    }
    uint8_t disk = 1;
    CountedString<12> joined;
};

TEST_F(SplitTest, JoinsPartsFromThreeDiskettesInOrder) {
    WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"DATA.P01", "DATA.P02", "DATA.P03"}));
    WriteFile(Disk(1) / "DATA.P01", "one,");
    WriteFile(Disk(2) / "DATA.P02", "two,");
    pc.disks.MapDiskettes('A', {Disk(1), Disk(2), Dir("disk3")});
    WriteFile(root / "disk3" / "DATA.P03", "three");
    EXPECT_EQ(Join("disk=2 disk=3"), 0);
    EXPECT_EQ(Str(joined), "DATA.DAT");
    EXPECT_EQ(ReadFile(C("T/DATA.DAT")), "one,two,three");
    // The first part is on the diskette in the drive; the others are asked for by the numbers
    // of the diskettes that hold them, and the number ends at the diskette in the drive.
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\DATA.P02  (Disk:2)"));
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\DATA.P03  (Disk:3)"));
    EXPECT_EQ(disk, 3);
    for (const char* gone : {"DATA.SI", "DATA.P01", "DATA.P02", "DATA.P03"}) {
        EXPECT_FALSE(std::filesystem::exists(C("T") / gone)) << gone;
    }
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/C copy A:\\DATA.P01 . > Nul",
                                                    "/C copy A:\\DATA.P02 . > Nul",
                                                    "/C copy A:\\DATA.P03 . > Nul"}));
    platform::DosFindData found;
    ASSERT_EQ(platform::DosFindFirst("C:\\T\\DATA.DAT", 0, &found), 0);
    EXPECT_EQ((uint32_t(found.date) << 16) | found.time, 483749285u) << "the descriptor's stamp";
}

// With the layout block: each part is asked for by the diskette that holds it, and proved after
// its copy; the joined file is proved after the join. A record that does not match is named in
// an error box with its diskette (for the joined file the descriptor's), and the join fails.
struct LaidOutCase {
    int wrong;  // the record that does not match: 0 none, 1 the joined file, 3 part 2
    uint16_t code;
    const char* error;
};

class LaidOutSplitTest : public SplitTest, public testing::WithParamInterface<LaidOutCase> {
  protected:
    void Put(int i, uint8_t disk, const std::string& bytes, bool wrong) {
        SetLayoutRecord(Layout.Records[i], 1, disk, bytes, wrong);
    }
};

TEST_P(LaidOutSplitTest, TheLayoutNamesEachPartsDisketteAndProvesPartsAndTheJoinedFile) {
    const LaidOutCase& c = GetParam();
    const std::string descriptor = Descriptor("DATA.DAT", {"DATA.P01", "DATA.P02"});
    WriteFile(C("T/DATA.SI"), descriptor);
    WriteFile(Disk(1) / "DATA.P01", "one,");
    pc.disks.MapDiskettes('A', {Disk(1), Disk(2), Dir("disk3")});
    WriteFile(root / "disk3" / "DATA.P02", "two");
    Layout.DisketteCount = 3;
    Layout.RecordCount = 4;
    Put(0, 1, descriptor, false);
    Put(1, 0, "one,two", c.wrong == 1);
    Put(2, 1, "one,", false);
    Put(3, 3, "two", c.wrong == 3);
    pc.Keys("disk=3 Enter");
    uint16_t code = 0;
    RunProgram([&] { code = JoinSplitParts("DATA.SI", "A:\\", disk, joined, 1); });
    EXPECT_EQ(code, c.code);
    // Without the layout the part would be asked for as diskette 2 of three.
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\DATA.P02  (Disk:3)"));
    EXPECT_EQ(disk, 3);
    if (c.error != nullptr) {
        EXPECT_TRUE(ScreensContain(c.error));
    } else {
        EXPECT_EQ(ReadFile(C("T/DATA.DAT")), "one,two");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, LaidOutSplitTest,
    testing::Values(LaidOutCase{0, 0, nullptr},
                    LaidOutCase{1, SplitJoinedDamaged, "Error - DATA.DAT is damaged (Disk 1)"},
                    LaidOutCase{3, SplitPartMissing, "Error - DATA.P02 is damaged (Disk 3)"}));

TEST_F(SplitTest, APartWhoseCopyFailsIsNamedAndNothingIsJoined) {
    // A part that cannot be created, a diskette that stops reading, a disk that fills up.
    const struct {
        std::vector<sim::Fault> faults;
        int64_t freeBytes;
        const char* message;
    } cases[] = {
        {{{"create", "T\\DATA.P02", 1, platform::DosAccessDenied}},
         1 << 20,
         "Error - Cannot copy DATA.P02"},
        {{{"read", "A:\\DATA.P02", 1, platform::DosDriveNotReady}},
         1 << 20,
         "Error - Cannot copy DATA.P02"},
        {{}, 6000, "Disk Full During Decompression - Installation Aborted"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(C("T"));
        std::filesystem::create_directories(C("T"));
        RunState.InstallFailed = false;
        WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"DATA.P01", "DATA.P02"}));
        WriteFile(C("T/OWN.TXT"), "mine");
        WriteFile(Disk(1) / "DATA.P01", "one,");
        WriteFile(Disk(1) / "DATA.P02", std::string(9000, '2'));
        pc.disks.faults = c.faults;
        pc.disks.SetFreeBytes('C', c.freeBytes);
        screens.clear();
        EXPECT_EQ(Join("Enter"), SplitPartMissing) << c.freeBytes;
        EXPECT_TRUE(ScreensContain(c.message)) << c.freeBytes;
        EXPECT_TRUE(RunState.InstallFailed) << "a failed installation, not one given up";
        EXPECT_TRUE(pc.script.Done(pc));
        EXPECT_FALSE(std::filesystem::exists(C("T/DATA.DAT")));
        // What the join brought goes again; what was there before stays.
        EXPECT_FALSE(std::filesystem::exists(C("T/DATA.SI")));
        EXPECT_FALSE(std::filesystem::exists(C("T/DATA.P01")));
        EXPECT_FALSE(std::filesystem::exists(C("T/DATA.P02")));
        EXPECT_EQ(ReadFile(C("T/OWN.TXT")), "mine");
    }
}

// The disk fills up while the parts are joined (each part is deleted once appended, so the
// room left grows): the installer says so, deletes the joined file, the parts and the
// descriptor, and the installation has failed.
TEST_F(SplitTest, ADiskThatFillsInTheJoinLeavesNothingOfIt) {
    const struct {
        const char* where;
        size_t first, second;
        int64_t freeBytes;
    } cases[] = {
        {"in the first part", 5000, 5000, 3000},
        {"in the second part", 5000, 9000, 7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::filesystem::remove_all(C("T"));
        std::filesystem::create_directories(C("T"));
        RunState.InstallFailed = false;
        WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"DATA.P01", "DATA.P02"}));
        WriteFile(C("T/DATA.P01"), std::string(c.first, '1'));
        WriteFile(C("T/DATA.P02"), std::string(c.second, '2'));
        WriteFile(C("T/OWN.TXT"), "mine");
        pc.disks.SetFreeBytes('C', c.freeBytes);
        screens.clear();
        EXPECT_EQ(Join("Enter"), SplitDiskFull);
        EXPECT_TRUE(ScreensContain("Disk Full During Decompression - Installation Aborted"));
        EXPECT_TRUE(pc.script.Done(pc)) << "the error box took a key";
        EXPECT_TRUE(RunState.InstallFailed);
        for (const char* name : {"T/DATA.DAT", "T/DATA.SI", "T/DATA.P01", "T/DATA.P02"}) {
            EXPECT_FALSE(std::filesystem::exists(C(name))) << name;
        }
        EXPECT_EQ(ReadFile(C("T/OWN.TXT")), "mine");
    }
}

TEST_F(SplitTest, ADescriptorWithLfLineEndsReadsLineByLine) {
    std::string descriptor = Descriptor("DATA.DAT", {"DATA.P01", "DATA.P02"});
    descriptor.erase(std::remove(descriptor.begin(), descriptor.end(), '\r'), descriptor.end());
    WriteFile(C("T/DATA.SI"), descriptor);
    WriteFile(C("T/DATA.P01"), "one,");
    WriteFile(C("T/DATA.P02"), "two");
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(Str(joined), "DATA.DAT");
    EXPECT_EQ(ReadFile(C("T/DATA.DAT")), "one,two");
}

TEST_F(SplitTest, PartsAlreadyInPlaceAreNeitherAskedForNorCopied) {
    WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"DATA.P01", "EMPTY.P02"}));
    WriteFile(C("T/DATA.P01"), "here");
    WriteFile(C("T/EMPTY.P02"), "");
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(disk, 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(ReadFile(C("T/DATA.DAT")), "here");
    EXPECT_FALSE(std::filesystem::exists(C("T/EMPTY.P02")));
}

TEST_F(SplitTest, DotsCountBlocksOf64KbPerColumn) {
    // 17 full blocks and a short one; the failing deletion stops the program with the box still
    // on the screen.
    WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"BIG.P01"}));
    WriteFile(C("T/BIG.P01"), std::string(17 * 4096 + 100, 'z'));
    pc.disks.faults.push_back({"delete", "BIG.P01", 0, platform::DosAccessDenied});
    const auto end = RunProgram([&] { JoinSplitParts("DATA.SI", "A:\\", disk, joined); });
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(pc.screen.At(15, 12).ch, '.') << "the first 16 blocks";
    EXPECT_EQ(pc.screen.At(16, 12).ch, '.') << "the last two";
    EXPECT_EQ(pc.screen.At(17, 12).ch, ' ');
}

TEST_F(SplitTest, FailuresAndTheirCodes) {
    const struct {
        std::string descriptor;
        std::string keys;
        uint16_t code;
        const char* message;
    } cases[] = {
        {"", "Enter", SplitDescriptorMissing, "File not found : DATA.SI"},
        {Descriptor("DATA.DAT", {"X.P01"}, "brisgow software MULTIVOL Utility V1.00"), "Enter",
         SplitDescriptorInvalid, "Invalid file format for \"split\" file"},
        {Descriptor("DATA.DAT", {"DATA.P01", ""}), "~Esc", SplitPartMissing,
         "Insert disk containing A:\\  (Disk:2)"},
        {Descriptor("..\\DATA.DAT", {"DATA.P01"}), "Enter", SplitDescriptorInvalid, ""},
        {Descriptor("DATA.DAT", {"A:\\CONFIG.SYS"}), "Enter", SplitDescriptorInvalid, ""},
        {Descriptor("DATA.DAT", {"SUB\\X.P01"}), "Enter", SplitDescriptorInvalid, ""},
        {Descriptor("DATA.DAT", {"A+B.P01"}), "Enter", SplitDescriptorInvalid, ""},
        {Descriptor("DATA.DAT", {"THIRTEEN.P01X"}), "Enter", SplitDescriptorInvalid, ""},
        {Descriptor("   ", {"DATA.P01"}), "Enter", SplitDescriptorInvalid, ""},
    };
    WriteFile(C("T/DATA.P01"), "part");
    for (const auto& c : cases) {
        std::filesystem::remove(C("T/DATA.SI"));
        if (!c.descriptor.empty()) {
            WriteFile(C("T/DATA.SI"), c.descriptor);
        }
        screens.clear();
        pc.log.clear();
        EXPECT_EQ(Join(c.keys), c.code) << c.descriptor;
        if (*c.message) {
            EXPECT_TRUE(ScreensContain(c.message)) << c.message;
        }
        EXPECT_TRUE(pc.script.Done(pc))
            << "code " << c.code << " keys " << c.keys << " message " << c.message;
        EXPECT_TRUE(Commands().empty() || c.code == SplitPartMissing) << c.descriptor;
        // A part that does not come takes the descriptor with it; the others leave it.
        EXPECT_EQ(std::filesystem::exists(C("T/DATA.SI")),
                  !c.descriptor.empty() && c.code != SplitPartMissing);
        EXPECT_TRUE(std::filesystem::exists(C("T/DATA.P01"))) << "it was there before";
        EXPECT_FALSE(std::filesystem::exists(C("T/DATA.DAT")));
    }
    EXPECT_FALSE(std::filesystem::exists(C("DATA.DAT")));
}

TEST_F(SplitTest, AStampThatIsNoNumberIsFatal) {
    WriteFile(C("T/DATA.SI"), Descriptor("DATA.DAT", {"DATA.P01"},
                                         "Brisgow Software MULTIVOL Utility V1.00", "soon"));
    const auto end = RunProgram([&] { JoinSplitParts("DATA.SI", "A:\\", disk, joined); });
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::FatalError);
    EXPECT_EQ(end.code, 106);
}

TEST_F(SplitTest, TheRunTakesTheJoinedNameForTheArchiveStep) {
    CoreState.TargetDirectory = "C:\\T";
    Definition.File(1) = {};
    Definition.File(1).FileName = "PROG.SI";
    Definition.File(1).Kind = KindArchive;
    Definition.File(2).FileName = "";
    WriteFile(Disk(1) / "PROG.SI", Descriptor("PROG.EXE", {"PROG.P01"}));
    WriteFile(Disk(1) / "PROG.P01", "#!sim-child\nmake DONE.TXT 4\n");
    RunState.UsedEntryCount = 1;
    RunProgram([] { InstallationRun(); });
    EXPECT_EQ(Str(Definition.File(1).FileName), "PROG.EXE");
    EXPECT_TRUE(std::filesystem::exists(C("T/DONE.TXT")));
    EXPECT_FALSE(std::filesystem::exists(C("T/PROG.EXE"))) << "erased after its run";
}

TEST_F(SplitTest, TheDiskNumberAfterAJoinIsTheDisketteInTheDrive) {
    CoreState.TargetDirectory = "C:\\T";
    Definition.File(1) = {};
    Definition.File(1).FileName = "BIG.SI";
    Definition.File(2) = {};
    Definition.File(2).FileName = "NEXT.DAT";
    WriteFile(Disk(1) / "BIG.SI", Descriptor("BIG.DAT", {"BIG.001", "BIG.002", "BIG.003"}));
    WriteFile(Disk(1) / "BIG.001", "1");
    WriteFile(Disk(2) / "BIG.002", "2");
    WriteFile(Dir("disk3") / "BIG.003", "3");
    WriteFile(Dir("disk4") / "NEXT.DAT", "n");
    pc.disks.MapDiskettes('A', {Disk(1), Disk(2), Dir("disk3"), Dir("disk4")});
    RunState.UsedEntryCount = 2;
    RunState.DiskNumber = 1;
    // The drive stays empty until the box that asks for diskette 4 is on the screen.
    pc.Keys("disk=2 disk=3 disk=0 disk=0 disk=4");
    EXPECT_EQ(RunProgram([] { InstallationRun(); }).code, -1);
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\BIG.002  (Disk:2)"));
    EXPECT_TRUE(ScreensContain("Insert disk containing A:\\BIG.003  (Disk:3)"));
    EXPECT_TRUE(ScreensContain("Place Disk 4 in Drive A"));
    EXPECT_EQ(ReadFile(C("T/NEXT.DAT")), "n");
    EXPECT_EQ(ReadFile(C("T/BIG.DAT")), "123");
}

TEST_F(SplitTest, ExecutedEntriesGetTheirCommandLines) {
    CoreState.TargetDirectory = "C:\\T";
    Definition.File(1) = {};
    Definition.File(1).FileName = "INSTALL.BAT";
    Definition.File(1).Kind = KindExecute;
    Definition.File(2) = {};
    Definition.File(2).FileName = "SETUP.EXE";
    Definition.File(2).Question =
        "-q \xA8"
        "F";
    Definition.File(2).Kind = KindExecute;
    WriteFile(Disk(1) / "INSTALL.BAT", "@ECHO OFF\r\n");
    WriteFile(Disk(1) / "SETUP.EXE", "#!sim-child\nexit 0\n");
    RunProgram([] {
        ExecuteEntry(1);
        ExecuteEntry(2);
    });
    EXPECT_EQ(Commands(), (std::vector<std::string>{"/C A:\\INSTALL.BAT "}));
    EXPECT_NE(std::find(pc.log.begin(), pc.log.end(), "run A:\\SETUP.EXE -q QX2UNPAK"),
              pc.log.end());
    EXPECT_EQ(pc.screen.At(1, 1).ch, 0xC4) << "the title bar is drawn again";
}

}  // namespace
