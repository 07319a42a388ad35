#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "archive/crc32.h"
#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_state.h"
#include "install/run_state.h"
#include "installer_fixture.h"
#include "platform/dos_files.h"

namespace {

// A product of copied files with an uninstaller, its CONFIG.SYS and AUTOEXEC.BAT lines, version 1
// or 2 of it: version 2 changes one CONFIG.SYS line, drops the other and has one entry more.
class InstallRecordTest : public InstallerFixture {
  protected:
    InstallRecordTest() {
        Layout.DisketteCount = 1;
        Layout.UninstallEntry = 2;
        Layout.ProductId = CountedString<30>("ACME PINBALL");
        SetEntry(1, "FILES.EXE", "", "");
        SetEntry(2, "UNINSTAL.EXE", "", "");
        SetEntry(3, "MUSIC.DAT", "MUSIC", "Install the music?");
        SetEntry(4, "EXTRA.DAT", "EXTRA", "Install the extras?");
        Definition.FilesMinimum = Text("   30");
        Definition.AddToPath = FlagYes;
        Definition.AutoexecLines.lines[0] = Text("CALL C:\\QX650250\\START.BAT");
        for (const char* name :
             {"FILES.EXE", "UNINSTAL.EXE", "MUSIC.DAT", "EXTRA.DAT", "NEW.DAT"}) {
            WriteFile(Disk(1) / name, name);
        }
        WriteFile(C("CONFIG.SYS"), "FILES=20\r\nDOS=HIGH\r\n");
        // A PATH line behind the first jump: the Path= line goes in front of it, and it is
        // extended too.
        WriteFile(C("AUTOEXEC.BAT"), "@ECHO OFF\r\nGOTO GO\r\n:GO\r\nPATH C:\\DOS\r\n");
        Version(1);
    }
    void SetEntry(int n, const char* name, const char* subDirectory, const char* question) {
        FileEntry& entry = Definition.File(n);
        entry.FileName = CountedString<12>(name);
        entry.SubDirectory = CountedString<40>(subDirectory);
        entry.Question = CountedString<40>(question);
        entry.Kind = 'C';
    }
    void Version(int v) {
        Definition.ProductTitle =
            CountedString<30>(v == 1 ? "ACME PINBALL 2.0" : "ACME PINBALL 2.1");
        Definition.ConfigLines.lines[0] =
            Text(v == 1 ? "DEVICE=C:\\QX650250\\PIN.SYS" : "DEVICE=C:\\QX650250\\PIN.SYS /2");
        Definition.ConfigLines.lines[1] = Text(v == 1 ? "DEVICE=C:\\QX650250\\OLD.SYS" : "");
        SetEntry(5, v == 1 ? "" : "NEW.DAT", "NEW", "");
    }
    // Runs the installer again on the same PC, as the user would start it once more.
    sim::ProgramEnded InstallAgain(const std::string& keys) {
        ResetAllButTheProduct();
        screens.clear();
        return Install(keys);
    }
    // What a run leaves behind in the program's state, which a new start has afresh; the user
    // starts it from the root.
    void ResetAllButTheProduct() {
        CoreState = {};
        RunState = {};
        EXPECT_EQ(platform::DosChangeDirectory("C:\\"), 0);
    }
    std::string Record() { return ReadFile(C("QX650250/UNINSTAL.REC")); }
    // The record's lines before its END line, which must hold the CRC-32 of every byte before
    // it and end the file.
    static std::string Checked(const std::string& record) {
        const size_t end = record.rfind("END ");
        EXPECT_NE(end, std::string::npos) << record;
        if (end == std::string::npos) {
            return "";
        }
        archive::Crc32Table table;
        archive::MakeCrc32Table(table);
        const uint32_t crc = archive::UpdateCrc32(
            table, 0, reinterpret_cast<const uint8_t*>(record.data()), static_cast<uint16_t>(end));
        char line[16];
        std::snprintf(line, sizeof line, "END %08X\r\n", crc);
        EXPECT_EQ(record.substr(end), line);
        return record.substr(0, end);
    }

    // Version 1 with every question answered Yes but the extras'.
    static constexpr const char* FirstKeys = "Enter Enter 'n' Enter Enter Enter Enter";
    static constexpr const char* V1Record =
        "SETUP86 RECORD 1\r\nID ACME PINBALL\r\nTITLE ACME PINBALL 2.0\r\nTARGET C:\\QX650250\r\n"
        "ENTRY 1 C:\\QX650250\r\nENTRY 2 C:\\QX650250\r\nENTRY 3 C:\\QX650250\\MUSIC\r\n"
        "DIR C:\\QX650250\r\nDIR C:\\QX650250\\MUSIC\r\n"
        "SYSTEM C:\\CONFIG.SYS\r\nADDED DEVICE=C:\\QX650250\\PIN.SYS\r\n"
        "ADDED DEVICE=C:\\QX650250\\OLD.SYS\r\n"
        "SYSTEM C:\\AUTOEXEC.BAT\r\nPATH C:\\QX650250\r\nADDED Path=C:\\QX650250\r\n"
        "ADDED CALL C:\\QX650250\\START.BAT\r\n";
    static constexpr const char* V1Autoexec =
        "@ECHO OFF\r\nPath=C:\\QX650250\r\nCALL C:\\QX650250\\START.BAT\r\nGOTO GO\r\n:GO\r\n"
        "PATH C:\\DOS;C:\\QX650250\r\n";
};

TEST_F(InstallRecordTest, ACompleteInstallationRecordsWhatItMadeAndAddedWithItsCrc) {
    EXPECT_EQ(Install(FirstKeys).code, 0);
    EXPECT_TRUE(std::filesystem::exists(C("QX650250/MUSIC/MUSIC.DAT")));
    EXPECT_FALSE(std::filesystem::exists(C("QX650250/EXTRA")));
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")),
              "FILES=30\r\nDOS=HIGH\r\nDEVICE=C:\\QX650250\\PIN.SYS\r\n"
              "DEVICE=C:\\QX650250\\OLD.SYS\r\n");
    EXPECT_EQ(ReadFile(C("AUTOEXEC.BAT")), V1Autoexec);
    EXPECT_EQ(Checked(Record()), V1Record);
}

// A system file the installation made is marked so: the uninstaller removes it again when
// nothing else is in it.
TEST_F(InstallRecordTest, ASystemFileThereWasNoneOfIsRecordedAsCreated) {
    std::filesystem::remove(C("CONFIG.SYS"));
    std::filesystem::remove(C("AUTOEXEC.BAT"));
    EXPECT_EQ(Install(FirstKeys).code, 0);
    const std::string record = Checked(Record());
    EXPECT_NE(record.find("SYSTEM C:\\CONFIG.SYS\r\nCREATED C:\\CONFIG.SYS\r\n"), std::string::npos)
        << record;
    EXPECT_NE(record.find("SYSTEM C:\\AUTOEXEC.BAT\r\nCREATED C:\\AUTOEXEC.BAT\r\n"),
              std::string::npos)
        << record;
}

TEST_F(InstallRecordTest, NoRecordWithoutTheUninstallerOrAfterAnInstallationThatFailed) {
    const struct {
        const char* what;
        uint8_t disketteCount;
        uint8_t uninstallEntry;
        bool fails;
    } cases[] = {
        {"no layout", 0, 2, false},
        {"no uninstaller", 1, 0, false},
        {"a copy that does not fit", 1, 2, true},
    };
    for (const auto& c : cases) {
        ResetAllButTheProduct();
        std::filesystem::remove_all(C("QX650250"));
        WriteFile(C("CONFIG.SYS"), "FILES=20\r\nDOS=HIGH\r\n");
        WriteFile(C("AUTOEXEC.BAT"), "@ECHO OFF\r\nGOTO GO\r\n:GO\r\nPATH C:\\DOS\r\n");
        WriteFile(Disk(1) / "FILES.EXE", c.fails ? std::string(200000, 'f') : "FILES.EXE");
        pc.disks.SetFreeBytes('C', c.fails ? 65536 : 100000000);
        Definition.SpaceNeeded = Text("0");
        Layout.DisketteCount = c.disketteCount;
        Layout.UninstallEntry = c.uninstallEntry;
        const auto end = InstallAgain(FirstKeys);
        EXPECT_EQ(end.code, c.fails ? 212 : 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(C("QX650250/UNINSTAL.REC"))) << c.what;
    }
}

TEST_F(InstallRecordTest, ASecondVersionDropsTheLinesOnlyTheFirstAddedAndKeepsTheUsersInOrder) {
    ASSERT_EQ(Install(FirstKeys).code, 0);
    // The user's own line, added between the two installations.
    WriteFile(C("CONFIG.SYS"), ReadFile(C("CONFIG.SYS")) + "REM MINE\r\n");
    Version(2);
    // The target is there: its question first. AUTOEXEC.BAT has nothing to change.
    EXPECT_EQ(InstallAgain("Enter Enter Enter 'n' Enter Enter Enter").code, 0);
    EXPECT_FALSE(ScreensContain("Update your AUTOEXEC.BAT?"));
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")),
              "FILES=30\r\nDOS=HIGH\r\nREM MINE\r\nDEVICE=C:\\QX650250\\PIN.SYS /2\r\n");
    EXPECT_EQ(ReadFile(C("AUTOEXEC.BAT")), V1Autoexec);
    // Its own body, what it made and added, then the first version's as it stood.
    const std::string v1 = V1Record;
    EXPECT_EQ(Checked(Record()),
              "SETUP86 RECORD 1\r\nID ACME PINBALL\r\nTITLE ACME PINBALL 2.1\r\n"
              "TARGET C:\\QX650250\r\nENTRY 1 C:\\QX650250\r\nENTRY 2 C:\\QX650250\r\n"
              "ENTRY 3 C:\\QX650250\\MUSIC\r\nENTRY 5 C:\\QX650250\\NEW\r\n"
              "DIR C:\\QX650250\\NEW\r\n"
              "SYSTEM C:\\CONFIG.SYS\r\nADDED DEVICE=C:\\QX650250\\PIN.SYS /2\r\n" +
                  v1.substr(v1.find("DIR ")));
}

TEST_F(InstallRecordTest, TheSameVersionAgainAsksNothingChangesNothingAndLeavesTheSameRecord) {
    ASSERT_EQ(Install(FirstKeys).code, 0);
    const std::string config = ReadFile(C("CONFIG.SYS"));
    const std::string first = Record();
    EXPECT_EQ(InstallAgain("Enter Enter Enter 'n' Enter Enter").code, 0);
    EXPECT_FALSE(ScreensContain("Update your"));
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), config);
    EXPECT_EQ(ReadFile(C("AUTOEXEC.BAT")), V1Autoexec);
    EXPECT_EQ(ReadFile(C("CONFIG.OLD")), "FILES=20\r\nDOS=HIGH\r\n") << "still the user's own";
    EXPECT_EQ(Record(), first);
}

TEST_F(InstallRecordTest, NoToTheSecondVersionsUpdateKeepsTheFirstsLinesInFileAndRecord) {
    ASSERT_EQ(Install(FirstKeys).code, 0);
    const std::string config = ReadFile(C("CONFIG.SYS"));
    Version(2);
    EXPECT_EQ(InstallAgain("Enter Enter Enter 'n' 'n' Enter Enter").code, 0);
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), config);
    const std::string record = Checked(Record());
    // Only the first version's lines are there, and its body says so behind the second's.
    const std::string v1 = V1Record;
    EXPECT_EQ(record.substr(record.find("DIR ")),
              "DIR C:\\QX650250\\NEW\r\n" + v1.substr(v1.find("DIR ")));
}

// Only a whole record of the same id is an earlier version's: with any other, the second version
// drops nothing and its record holds only its own.
TEST_F(InstallRecordTest, ADamagedRecordOrOneOfAnotherIdIsIgnored) {
    const struct {
        const char* what;
        std::string (*damage)(std::string record);
    } cases[] = {
        {"a byte changed", [](std::string r) { return r.replace(r.find("OLD.SYS"), 1, "0"); }},
        {"another id", [](std::string r) { return r.replace(r.find("ACME"), 4, "ACNE"); }},
        {"no END line", [](std::string r) { return r.substr(0, r.rfind("END ")); }},
    };
    for (const auto& c : cases) {
        ResetAllButTheProduct();
        std::filesystem::remove_all(C("QX650250"));
        WriteFile(C("CONFIG.SYS"), "FILES=20\r\nDOS=HIGH\r\n");
        WriteFile(C("AUTOEXEC.BAT"), "@ECHO OFF\r\nGOTO GO\r\n:GO\r\nPATH C:\\DOS\r\n");
        Version(1);
        ASSERT_EQ(InstallAgain(FirstKeys).code, 0) << c.what;
        std::string record = Record();
        if (std::string(c.what) == "another id") {
            // Made whole again, so that only the id differs.
            record = c.damage(record);
            record = record.substr(0, record.rfind("END "));
            archive::Crc32Table table;
            archive::MakeCrc32Table(table);
            char end[16];
            std::snprintf(
                end, sizeof end, "END %08X\r\n",
                archive::UpdateCrc32(table, 0, reinterpret_cast<const uint8_t*>(record.data()),
                                     static_cast<uint16_t>(record.size())));
            record += end;
        } else {
            record = c.damage(record);
        }
        WriteFile(C("QX650250/UNINSTAL.REC"), record);
        Version(2);
        EXPECT_EQ(InstallAgain("Enter Enter Enter 'n' Enter Enter Enter").code, 0) << c.what;
        EXPECT_EQ(ReadFile(C("CONFIG.SYS")),
                  "FILES=30\r\nDOS=HIGH\r\nDEVICE=C:\\QX650250\\PIN.SYS\r\n"
                  "DEVICE=C:\\QX650250\\OLD.SYS\r\nDEVICE=C:\\QX650250\\PIN.SYS /2\r\n")
            << c.what;
        const std::string now = Checked(Record());
        // Lines the user had are not the product's: AUTOEXEC.BAT holds none of it.
        EXPECT_EQ(now.substr(now.find("ENTRY 5")),
                  "ENTRY 5 C:\\QX650250\\NEW\r\nDIR C:\\QX650250\\NEW\r\nSYSTEM C:\\CONFIG.SYS\r\n"
                  "ADDED DEVICE=C:\\QX650250\\PIN.SYS /2\r\n")
            << c.what;
    }
}

}  // namespace
