#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "install/run_state.h"
#include "installer_fixture.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"
#include "sysfiles/restart.h"

namespace {

class SystemFilesTest : public InstallerFixture {
  protected:
    SystemFilesTest() {
        CoreState.ComSpecPath = "C:\\COMMAND.COM";
        CoreState.TargetDirectory = "C:\\QX650250";
        CoreState.SourceDrive = "A";
        CoreState.SourceRoot = "A:\\";
        CoreState.SourceRemovable = true;
    }
    // The update of the file name (on drive C) from old (none when absent), which is left as it
    // was, .OLD file and all, when there is nothing to change; else its old text is kept in the
    // .OLD file.
    std::string Update(const std::string& name, const std::optional<std::string>& old,
                       void (*update)()) {
        const std::string saved = name.substr(0, name.find('.')) + ".OLD";
        std::filesystem::remove(C(name));
        if (old) {
            WriteFile(C(name), *old);
        }
        WriteFile(C(saved), "earlier");
        screens.clear();
        pc.Keys("Enter");
        EXPECT_EQ(RunProgram(update).code, -1);
        const std::string now = ReadFile(C(name));
        EXPECT_EQ(ReadFile(C(saved)), !old || now == *old ? "earlier" : *old) << saved;
        return now;
    }
    std::string Config(const std::string& old, const char* files, const char* buffers,
                       std::vector<const char*> lines = {}) {
        Definition.FilesMinimum = Text(files);
        Definition.BuffersMinimum = Text(buffers);
        for (size_t i = 0; i < lines.size(); ++i) {
            Definition.ConfigLines.lines[i] = Text(lines[i]);
        }
        return Update("CONFIG.SYS", old, [] { UpdateConfigSys(); });
    }
    std::string Autoexec(const std::string& old, uint8_t addToPath, uint8_t remark = 'N',
                         std::vector<const char*> lines = {}) {
        Definition.AddToPath = addToPath;
        Definition.RemarkOldLines = remark;
        for (auto& line : Definition.AutoexecLines.lines) {
            line = Text("");
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            Definition.AutoexecLines.lines[i] = Text(lines[i]);
        }
        return Update("AUTOEXEC.BAT", old.empty() ? std::nullopt : std::optional(old),
                      [] { UpdateAutoexecBat(); });
    }
};

TEST_F(SystemFilesTest, ConfigSysSettingsAreRaisedOrAdded) {
    const struct {
        const char* old;
        const char* files;
        const char* buffers;
        const char* expected;
    } cases[] = {
        {"files=20\r\n", "   30", "    0", "FILES=30\r\n"},
        {"FILES = 40\r\n", "   30", "    0", "FILES = 40\r\n"},
        // What follows the number stays: the secondary cache's count.
        {"BUFFERS=10,8\r\n", "    0", "   20", "BUFFERS=20,8\r\n"},
        {"buffers = 15 , 0\r\n", "    0", "   20", "BUFFERS=20,0\r\n"},
        {"BUFFERS=40,8\r\n", "    0", "   30", "BUFFERS=40,8\r\n"},
        {"BUFFERS=X,8\r\n", "    0", "   30", "BUFFERS=30,8\r\n"},
        {"REM FILES=10\r\nSET FILES=10\r\n", "   30", "    0",
         "REM FILES=10\r\nSET FILES=10\r\nFILES=30\r\n"},
        {"FILES=10\r\nDEVICE=X\r\nFILES=50\r\n", "   30", "    0",
         "FILES=30\r\nDEVICE=X\r\nFILES=50\r\n"},
        {"FILES=10\r\n", "    1", "    0", "FILES=10\r\n"},
        {"DOS=HIGH\r\n", "  +30", "   20", "DOS=HIGH\r\nFILES=+30\r\nBUFFERS=20\r\n"},
        {"", "   30", "   20", "FILES=30\r\nBUFFERS=20\r\n"},
        // FreeDOS's "!" (no single-step question) in front of a setting.
        {"!FILES=20\r\n!BUFFERS=40\r\n", "   30", "   30", "FILES=30\r\n!BUFFERS=40\r\n"},
        // Ctrl-Z ends the file; a last line without its end; LF alone and CR alone end lines.
        {"A\r\n\x1A"
         "B\r\n",
         "   30", "    0", "A\r\nFILES=30\r\n"},
        {"no end", "   30", "    0", "no end\r\nFILES=30\r\n"},
        {"A\rB\n\r\n", "   30", "    0", "A\r\nB\r\n\r\nFILES=30\r\n"},
        {"files=20\nDEVICE=C:\\DOS\\HIMEM.SYS\nBUFFERS=10\n", "   30", "    0",
         "FILES=30\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\nBUFFERS=10\r\n"},
        {"A\n\nB\n\x1A"
         "C\n",
         "   30", "    0", "A\r\n\r\nB\r\nFILES=30\r\n"},
        // With nothing to change the file is not rewritten, its Ctrl-Z and LF ends included.
        {"FILES=30\nX\x1A", "   30", "    0", "FILES=30\nX\x1A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config(c.old, c.files, c.buffers), c.expected)
            << "old '" << c.old << "' files '" << c.files << "' buffers '" << c.buffers << "'";
    }
}

// DOS 6 carries out the lines before the first block and those of [COMMON] blocks for every
// choice of its menu, one choice's block for that choice only.
TEST_F(SystemFilesTest, ConfigBlocksGetTheAdditionsInACommonBlockAtTheirEnd) {
    // In the first row only [A] has a FILES line. Raising it to 30 helps choice A alone, so the
    // [COMMON] block still needs FILES=30 for B. In the third row FILES=40 stands before the first
    // block and serves both choices, while DEVICE=X.SYS in [A] serves one and is added again. The
    // FreeDOS row has no blocks, so its addition needs no [COMMON] heading.
    const std::string menu = "[MENU]\r\nMENUITEM=A\r\nMENUITEM=B\r\n";
    const struct {
        std::string old;
        std::string expected;
    } cases[] = {
        // Raised in every block; added in a [COMMON] block, as the last block is another.
        {menu + "[A]\r\nFILES=20\r\n[B]\r\nDEVICE=B.SYS\r\n",
         menu +
             "[A]\r\nFILES=30\r\n[B]\r\nDEVICE=B.SYS\r\n[COMMON]\r\nFILES=30\r\nDEVICE=X.SYS\r\n"},
        // A last block that is [COMMON] takes them as it is.
        {menu + "[A]\r\n[common]\r\n", menu + "[A]\r\n[common]\r\nFILES=30\r\nDEVICE=X.SYS\r\n"},
        // What every choice carries out already is not added; one choice's line is.
        {"FILES=40\r\n" + menu + "[A]\r\nDEVICE=X.SYS\r\n",
         "FILES=40\r\n" + menu + "[A]\r\nDEVICE=X.SYS\r\n[COMMON]\r\nDEVICE=X.SYS\r\n"},
        {menu + "[COMMON]\r\nfiles=40\r\ndevice = x.sys\r\n[A]\r\n[COMMON]\r\n",
         menu + "[COMMON]\r\nfiles=40\r\ndevice = x.sys\r\n[A]\r\n[COMMON]\r\n"},
        // FreeDOS: a line behind "1?" is one choice's, the end of the file every choice's.
        {"1?DEVICE=X.SYS\r\n!FILES=40\r\n", "1?DEVICE=X.SYS\r\n!FILES=40\r\nDEVICE=X.SYS\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config(c.old, "   30", "    0", {"DEVICE=X.SYS"}), c.expected) << c.old;
    }
}

TEST_F(SystemFilesTest, ConfigLinesAreAddedOnceExpanded) {
    // The literal is split after \xA8 because D is a hexadecimal digit and would otherwise become
    // part of the escape. The pair \xA8D is written out as the drive letter C. Blanks at the end
    // of a CONFIG.SYS line are kept, and the empty line between two others is written as a blank
    // line.
    const std::string once = Config("DOS=HIGH\r\n", "    0", "    0",
                                    {"DEVICE=\xA8"
                                     "D:\\DRV\\X.SYS  ",
                                     "", "LASTDRIVE=Z"});
    EXPECT_EQ(once, "DOS=HIGH\r\nDEVICE=C:\\DRV\\X.SYS  \r\n\r\nLASTDRIVE=Z\r\n");
    // A second installation: the file and its CONFIG.OLD stay as they are.
    EXPECT_EQ(Config(once, "    0", "    0"), once);
    // A line the file holds in another case and with other blanks counts as there.
    EXPECT_EQ(Config("device = c:\\drv\\x.sys\r\n", "    0", "    0"),
              "device = c:\\drv\\x.sys\r\n\r\nLASTDRIVE=Z\r\n");
}

// DOS keeps a file's attributes through a rename: a read-only CONFIG.SYS becomes a read-only
// CONFIG.OLD, which the next update replaces all the same.
TEST_F(SystemFilesTest, AReadOnlyOldFileGivesWayToTheNext) {
    WriteFile(C("CONFIG.SYS"), "DOS=HIGH\r\n");
    WriteFile(C("CONFIG.OLD"), "older\r\n");
    ASSERT_EQ(platform::DosSetFileAttributes("C:\\CONFIG.OLD", platform::AttrReadOnly), 0);
    Definition.FilesMinimum = "   30";
    UpdateConfigSys();
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), "DOS=HIGH\r\nFILES=30\r\n");
    EXPECT_EQ(ReadFile(C("CONFIG.OLD")), "DOS=HIGH\r\n");
}

// The routine is called directly because Update would plant an .OLD file, and the point here is
// that none appears when there was no old file to keep. The sound is checked too: one tone, and no
// second one.
TEST_F(SystemFilesTest, ANewConfigSysHoldsTheAdditionsOnly) {
    Definition.FilesMinimum = "   30";
    Definition.ConfigLines.lines[0] = "DEVICE=ANSI.SYS";
    UpdateConfigSys();
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), "FILES=30\r\nDEVICE=ANSI.SYS\r\n");
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.OLD")));
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 897 Hz 500 ms"}));
}

// DOS reads the start-up files from the root of the drive it started from, which DOS 4.0 and
// later tell; before them the command interpreter's drive stands for it.
TEST_F(SystemFilesTest, TheFilesLieOnTheBootDrive) {
    pc.disks.MapDrive('D', Dir("d"));
    const struct {
        uint8_t major;
        uint8_t bootDrive;
        const char* comspec;
        char drive;  // of both files
    } cases[] = {
        {5, 3, "D:\\DOS\\COMMAND.COM", 'C'},
        {5, 4, "C:\\COMMAND.COM", 'D'},
        {5, 3, "Z:\\COMMAND.COM", 'C'},  // DOSBox's own
        {3, 3, "D:\\DOS\\COMMAND.COM", 'D'},
    };
    Definition.FilesMinimum = "   30";
    Definition.AddToPath = FlagYes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comspec);
        for (const char* drive : {"c", "d"}) {
            std::filesystem::remove_all(root / drive);
            std::filesystem::create_directories(root / drive);
            WriteFile(root / drive / "CONFIG.SYS", "FILES=5\r\n");
            WriteFile(root / drive / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
        }
        pc.version.major = c.major;
        pc.bootDrive = c.bootDrive;
        CoreState.ComSpecPath = Text(c.comspec);
        UpdateConfigSys();
        UpdateAutoexecBat();
        for (const char drive : {'C', 'D'}) {
            const auto on = root / std::string(1, char(std::tolower(drive)));
            const bool inForce = drive == c.drive;
            EXPECT_EQ(ReadFile(on / "CONFIG.SYS"), inForce ? "FILES=30\r\n" : "FILES=5\r\n");
            EXPECT_EQ(ReadFile(on / "AUTOEXEC.BAT"),
                      inForce ? "PATH C:\\DOS;C:\\QX650250\r\n" : "PATH C:\\DOS\r\n");
            EXPECT_EQ(std::filesystem::exists(on / "CONFIG.OLD"), inForce) << drive;
        }
    }
}

// An error names the file by its whole path, drive and all.
TEST_F(SystemFilesTest, AFileOnADriveWithoutRoomIsNamedWhole) {
    pc.version.major = 3;
    CoreState.ComSpecPath = "Z:\\COMMAND.COM";
    Definition.FilesMinimum = "   30";
    pc.Keys("Enter");
    UpdateConfigSys();
    EXPECT_TRUE(ScreensContain("Error - Cannot create Z:\\CONFIG.SYS"));
}

TEST_F(SystemFilesTest, PathLinesTakeTheTargetDirectory) {
    const struct {
        const char* old;
        const char* expected;
    } cases[] = {
        {"PATH C:\\DOS;C:\\WINDOWS\r\n", "PATH C:\\DOS;C:\\WINDOWS;C:\\QX650250\r\n"},
        {"path=c:\\dos;\r\n", "path=c:\\dos;C:\\QX650250\r\n"},
        {"PATH C:\\DOS   \r\n", "PATH C:\\DOS;C:\\QX650250\r\n"},
        {"PATH A\r\nPATH B\r\n", "PATH A;C:\\QX650250\r\nPATH B;C:\\QX650250\r\n"},
        {"PATH\r\n", "PATH;C:\\QX650250\r\n"},
        {"PATH;\r\n", "PATH;C:\\QX650250\r\n"},
        {"@ECHO OFF\nPATH C:\\DOS\n", "@ECHO OFF\r\nPATH C:\\DOS;C:\\QX650250\r\n"},
        // Every form of the command: @, SET PATH=, any case, blanks before it.
        {"@PATH C:\\DOS\r\n", "@PATH C:\\DOS;C:\\QX650250\r\n"},
        {"  @ path=C:\\DOS\r\n", "  @ path=C:\\DOS;C:\\QX650250\r\n"},
        {"SET PATH=C:\\DOS;C:\\UTIL\r\n", "SET PATH=C:\\DOS;C:\\UTIL;C:\\QX650250\r\n"},
        {"set  path=%PATH%;c:\\nc\r\n", "set  path=%PATH%;c:\\nc;C:\\QX650250\r\n"},
        {"SET PATH=\r\n", "SET PATH=C:\\QX650250\r\n"},
        // Not PATH lines: the PATH gets a line of its own.
        {"PATHFIX\r\n", "PATHFIX\r\nPath=C:\\QX650250\r\n"},
        {"ECHO PATH\r\nSET PATHS=X\r\nREM PATH C:\\X\r\n",
         "ECHO PATH\r\nSET PATHS=X\r\nREM PATH C:\\X\r\nPath=C:\\QX650250\r\n"},
        // The directory is there only as a whole entry (any case, a backslash at its end).
        {"PATH C:\\DOS;C:\\QX6502501\r\n", "PATH C:\\DOS;C:\\QX6502501;C:\\QX650250\r\n"},
        {"PATH c:\\qx650250\\BIN\r\n", "PATH c:\\qx650250\\BIN;C:\\QX650250\r\n"},
        {"PATH C:\\DOS;c:\\qx650250\\ ;C:\\X\r\n", "PATH C:\\DOS;c:\\qx650250\\ ;C:\\X\r\n"},
        {"SET PATH=C:\\QX650250\r\n", "SET PATH=C:\\QX650250\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Autoexec(c.old, 'Y'), c.expected) << c.old;
    }
}

// What runs before a line that starts Windows (which the user leaves only at the end of the
// day), a label or a jump runs on every start: the product's lines go there.
TEST_F(SystemFilesTest, AutoexecLinesGoBeforeWindowsAndJumps) {
    // The first line that starts Windows, is a label or jumps marks the place. In "ECHO A",
    // ":LOOP" that is the second line, so both additions go between them. A goto behind an IF
    // counts as a jump, but a WIN behind an IF does not count as starting Windows. When both are
    // added, the Path line comes before CALL X, so the called file already finds the directory on
    // the PATH.
    const struct {
        const char* old;
        const char* expected;
    } cases[] = {
        {"PATH C:\\DOS\r\nWIN\r\n", "PATH C:\\DOS;C:\\QX650250\r\nCALL X\r\nWIN\r\n"},
        {"@ECHO OFF\r\nC:\\WINDOWS\\WIN.COM /3\r\nECHO BYE\r\n",
         "@ECHO OFF\r\nPath=C:\\QX650250\r\nCALL X\r\nC:\\WINDOWS\\WIN.COM /3\r\nECHO BYE\r\n"},
        {"  @c:win :\r\n", "Path=C:\\QX650250\r\nCALL X\r\n  @c:win :\r\n"},
        {"GOTO %CONFIG%\r\n:A\r\nWIN\r\n",
         "Path=C:\\QX650250\r\nCALL X\r\nGOTO %CONFIG%\r\n:A\r\nWIN\r\n"},
        {"IF \"%CONFIG%\"==\"3\" goto END\r\n:END\r\n",
         "Path=C:\\QX650250\r\nCALL X\r\nIF \"%CONFIG%\"==\"3\" goto END\r\n:END\r\n"},
        {"ECHO A\r\n:LOOP\r\n", "ECHO A\r\nPath=C:\\QX650250\r\nCALL X\r\n:LOOP\r\n"},
        // Not lines that start Windows.
        {"WINFILE\r\nREM WIN\r\nIF EXIST X WIN\r\n",
         "WINFILE\r\nREM WIN\r\nIF EXIST X WIN\r\nPath=C:\\QX650250\r\nCALL X\r\n"},
        // The line before Windows is there already; Windows starts with the directory on the
        // PATH, and so does what follows it.
        {"CALL X\r\nWIN\r\nPATH C:\\DOS\r\n",
         "CALL X\r\nPath=C:\\QX650250\r\nWIN\r\nPATH C:\\DOS;C:\\QX650250\r\n"},
        // The same line after a jump does not run on every start.
        {"PATH C:\\DOS\r\nGOTO A\r\nCALL X\r\n:A\r\n",
         "PATH C:\\DOS;C:\\QX650250\r\nCALL X\r\nGOTO A\r\nCALL X\r\n:A\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Autoexec(c.old, 'Y', 'N', {"CALL X"}), c.expected) << c.old;
    }
}

TEST_F(SystemFilesTest, AutoexecLinesAreAddedOnce) {
    // Here blanks at the end of a product line are dropped, unlike in CONFIG.SYS, while the two
    // blanks inside "LH  MOUSE" are kept. The lines stay in their given order in front of WIN.
    const std::string once = Autoexec("@ECHO OFF\r\nPATH C:\\DOS\r\nWIN\r\n", 'Y', 'N',
                                      {"CALL C:\\QX650250\\GO.BAT  ", "LH  MOUSE"});
    EXPECT_EQ(once,
              "@ECHO OFF\r\nPATH C:\\DOS;C:\\QX650250\r\nCALL C:\\QX650250\\GO.BAT\r\nLH  "
              "MOUSE\r\nWIN\r\n");
    // A second installation: the file and its AUTOEXEC.OLD stay as they are.
    EXPECT_EQ(Autoexec(once, 'Y', 'N', {"CALL C:\\QX650250\\GO.BAT  ", "LH  MOUSE"}), once);
    // The user's "lh mouse" matches "LH  MOUSE" in spite of its case and single blank, so only the
    // CALL line is added. With 'N' no Path line is made although the file has none.
    EXPECT_EQ(Autoexec("lh mouse\r\n", 'N', 'N', {"CALL C:\\QX650250\\GO.BAT", "LH  MOUSE"}),
              "lh mouse\r\nCALL C:\\QX650250\\GO.BAT\r\n");
}

// COMMAND.COM reads 127 characters of a batch line: a PATH line that cannot take the directory
// within them stays as it is, and the user is told.
TEST_F(SystemFilesTest, APathLineWithoutRoomIsLeftAndTheUserTold) {
    // "PATH C:\" is 8 characters and the addition 12, which leaves 107 for the P's: 8 + 107 + 12 =
    // 127, exactly the limit. One more P gives 128 and ";X" gives 129, and both are refused below.
    // The third text is over the limit before anything is added, with another long line in front
    // of it.
    const std::string fits = "PATH C:\\" + std::string(127 - 8 - 12, 'P');
    EXPECT_EQ(Autoexec(fits + "\r\n", 'Y'), fits + ";C:\\QX650250\r\n");
    EXPECT_FALSE(ScreensContain("Not added to the full PATH line"));
    for (const std::string& full :
         {fits + "P", fits + ";X",
          "REM " + std::string(300, 'x') + "\r\nPATH C:\\" + std::string(290, 'P')}) {
        // CALL X is in the file already, so the PATH line is the only thing left to change.
        // Getting the old text back shows that it stayed and that no separate Path line was added
        // in its place. Update then also expects the .OLD file to be untouched.
        const std::string old = full + "\r\nCALL X\r\n";
        EXPECT_EQ(Autoexec(old, 'Y', 'N', {"CALL X"}), old);
        EXPECT_TRUE(ScreensContain("│Not added to the full PATH line: C:\\QX650250│")) << full;
    }
    // The rest of the update goes on.
    EXPECT_EQ(Autoexec(fits + "P\r\n", 'Y', 'N', {"CALL X"}), fits + "P\r\nCALL X\r\n");
}

TEST_F(SystemFilesTest, RemarksAndLowerCaseFlags) {
    // With 'Y' the old lines are turned into remarks, an empty one becoming "REM ", while "rem
    // old" is one already. The remarked PATH line no longer sets anything, so the directory gets a
    // line of its own. On the second run the product's own lines must be recognised and left
    // active, or each installation would remark them and add them again.
    const std::string once = Autoexec("PATH C:\\DOS\r\n\r\nrem old\r\n", 'Y', 'Y', {"CALL X"});
    EXPECT_EQ(once, "REM PATH C:\\DOS\r\nREM \r\nrem old\r\nPath=C:\\QX650250\r\nCALL X\r\n");
    // A second installation finds its own lines and remarks: nothing changes.
    EXPECT_EQ(Autoexec(once, 'Y', 'Y', {"CALL X"}), once);
    // Only a capital 'Y' asks for the PATH, so 'y' leaves that line as it was. \xA8S becomes A,
    // the source drive; S is no hexadecimal digit, so the literal needs no split.
    EXPECT_EQ(Autoexec("PATH C:\\DOS\r\n", 'y', 'N', {"CALL X  ", "", "Y \xA8S"}),
              "PATH C:\\DOS\r\nCALL X\r\n\r\nY A\r\n");
    std::filesystem::remove(C("AUTOEXEC.BAT"));
    EXPECT_EQ(Autoexec("", 'Y', 'N', {"CALL X"}), "Path=C:\\QX650250\r\nCALL X\r\n");
}

// The long line has 304 characters, far beyond what COMMAND.COM reads. It has to come back uncut
// when a neighbouring line is raised, when remarks are asked for and when lines are inserted after
// it.
TEST_F(SystemFilesTest, LongLinesAreWrittenBackWhole) {
    const std::string longLine = "REM " + std::string(300, 'x');
    EXPECT_EQ(Config(longLine + "\r\nFILES=1\r\n", "   30", "    0"),
              longLine + "\r\nFILES=30\r\n");
    EXPECT_EQ(Autoexec(longLine + "\r\n", 'N', 'Y'), "REM " + longLine + "\r\n");
    EXPECT_EQ(Autoexec(longLine + "\r\nWIN\r\n", 'N', 'N', {"CALL X"}),
              longLine + "\r\nCALL X\r\nWIN\r\n");
}

// On FreeDOS (OEM number FDh) FDCONFIG.SYS is read instead of CONFIG.SYS when there is one; on
// any DOS the SHELL line's /P= names the batch file run at the start.
TEST_F(SystemFilesTest, TheFilesInForceAreUpdated) {
    // A prefix such as "12?", SHELLHIGH and a small /p= are accepted in the second row, and a
    // batch name without a directory is enough. A bare /P names no file, so AUTOEXEC.BAT stays in
    // force. In the fourth row FDCONFIG.SYS exists but the OEM number is 0, so neither it nor the
    // batch file it names is used.
    const struct {
        uint8_t oem;
        const char* config;  // on drive C, or none
        const char* freeDosConfig;
        const char* configFile;  // the files in force
        const char* batchFile;
    } cases[] = {
        {0xFD, "FILES=10\r\n", "SHELL=C:\\FD\\COMMAND.COM /P=C:\\FDAUTO.BAT\r\n", "FDCONFIG",
         "FDAUTO"},
        {0xFD, "FILES=10\r\n", "12?SHELLHIGH=COMMAND.COM C:\\ /e:1024 /p=fdauto.bat /K\r\n",
         "FDCONFIG", "FDAUTO"},
        {0xFD, "SHELL=C:\\COMMAND.COM /P\r\n", nullptr, "CONFIG", "AUTOEXEC"},
        {0x00, "SHELL=C:\\COMMAND.COM\r\n", "SHELL=C:\\COMMAND.COM /P=C:\\FDAUTO.BAT\r\n", "CONFIG",
         "AUTOEXEC"},
        {0x00, "SHELL=C:\\4DOS.COM /P=C:\\START.BAT\r\n", nullptr, "CONFIG", "START"},
    };
    // The texts for the files in force either lack FILES or, at most, hold 10, so a minimum of 30
    // forces a change. Without one there would be no .OLD file to show which file was chosen.
    Definition.FilesMinimum = "   30";
    Definition.AddToPath = FlagYes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        // The drive is emptied for each row, as an .OLD file from the row before would be taken
        // for one of this row.
        std::filesystem::remove_all(C());
        std::filesystem::create_directories(C());
        WriteFile(C("CONFIG.SYS"), c.config);
        if (c.freeDosConfig != nullptr) {
            WriteFile(C("FDCONFIG.SYS"), c.freeDosConfig);
        }
        // All three batch files start with the same text, so the one that gains the directory is
        // the one the update picked.
        for (const char* batch : {"AUTOEXEC", "FDAUTO", "START"}) {
            WriteFile(C(std::string(batch) + ".BAT"), "PATH C:\\DOS\r\n");
        }
        pc.version.oem = c.oem;
        screens.clear();
        pc.Keys("Enter Enter");
        RunProgram([] {
            OfferConfigUpdate();
            OfferAutoexecUpdate();
        });
        EXPECT_TRUE(ScreensContain(std::string("Update your ") + c.configFile + ".SYS?"));
        EXPECT_TRUE(ScreensContain(std::string("Update your ") + c.batchFile + ".BAT?"));
        for (const char* config : {"CONFIG", "FDCONFIG"}) {
            const bool inForce = std::string(config) == c.configFile;
            EXPECT_EQ(std::filesystem::exists(C(std::string(config) + ".OLD")), inForce) << config;
        }
        for (const char* batch : {"AUTOEXEC", "FDAUTO", "START"}) {
            const bool inForce = std::string(batch) == c.batchFile;
            EXPECT_EQ(ReadFile(C(std::string(batch) + ".BAT")),
                      inForce ? "PATH C:\\DOS;C:\\QX650250\r\n" : "PATH C:\\DOS\r\n")
                << batch;
            EXPECT_EQ(std::filesystem::exists(C(std::string(batch) + ".OLD")), inForce) << batch;
        }
    }
}

// The batch file that the last SHELL line's /P= names is updated in its place, with its
// temporary and .OLD files beside it; one DOS cannot run as a batch file, one of the
// installation's source or one whose .OLD or .$$$ file would be CONFIG.SYS's is not, and the
// user is told why. Nothing else of the user's changes.
TEST_F(SystemFilesTest, TheShellLineNamesTheBatchFileOrWhyNot) {
    const struct {
        const char* shell;
        const char* updated;  // the file updated, or the message
    } cases[] = {
        {"SHELL=C:\\COMMAND.COM C:\\ /P", "AUTOEXEC.BAT"},
        {"SHELL=C:\\COMMAND.COM /P= /E:512", "AUTOEXEC.BAT"},
        {"REM SHELL=C:\\COMMAND.COM /P=C:\\START.BAT", "AUTOEXEC.BAT"},
        {";SHELL=C:\\COMMAND.COM /P=C:\\START.BAT", "AUTOEXEC.BAT"},
        {"SHELL=C:\\COMMAND.COM /P=C:\\START.BAT\r\nSHELL=C:\\COMMAND.COM /P", "AUTOEXEC.BAT"},
        {"shell = c:\\command.com /e:1024 /p=c:\\start.bat /k", "START.BAT"},
        {"1?SHELLHIGH=COMMAND.COM /P=\\START.BAT", "START.BAT"},
        {"!SHELL=COMMAND.COM /P=C:START.BAT", "START.BAT"},
        {"SHELL=COMMAND.COM /P=MYAUTO", "MYAUTO"},
        {"SHELL=COMMAND.COM /P=C:\\TOOLS.V2\\STARTUP", "TOOLS.V2/STARTUP"},
        // Devices, directories and other files are no batch files.
        {"SHELL=COMMAND.COM /P=CON", "Error - C:\\CON is not a batch file"},
        {"SHELL=COMMAND.COM /P=NUL", "Error - C:\\NUL is not a batch file"},
        {"SHELL=COMMAND.COM /P=C:\\DOS\\PRN.BAT", "Error - C:\\DOS\\PRN.BAT is not a batch file"},
        {"SHELL=COMMAND.COM /P=COM1", "Error - C:\\COM1 is not a batch file"},
        {"SHELL=COMMAND.COM /P=CLOCK$", "Error - C:\\CLOCK$ is not a batch file"},
        {"SHELL=COMMAND.COM /P=C:\\DOS", "Error - C:\\DOS is not a batch file"},
        {"SHELL=COMMAND.COM /P=C:\\COMMAND.COM", "Error - C:\\COMMAND.COM is not a batch file"},
        {"SHELL=COMMAND.COM /P=AUTOEXEC.OLD", "Error - C:\\AUTOEXEC.OLD is not a batch file"},
        {"SHELL=COMMAND.COM /P=CONFIG.SYS", "Error - C:\\CONFIG.SYS is not a batch file"},
        {"SHELL=COMMAND.COM /P=A:\\INSTALL.EXE", "Error - A:\\INSTALL.EXE is not a batch file"},
        {"SHELL=COMMAND.COM /P=A:\\AUTOEXEC.BAT", "Error - A:\\AUTOEXEC.BAT is on the source disk"},
        {"SHELL=COMMAND.COM /P=C:\\CONFIG.BAT", "Error - C:\\CONFIG.BAT: its backup name is taken"},
        {"SHELL=COMMAND.COM /P=CONFIG", "Error - C:\\CONFIG: its backup name is taken"},
    };
    const std::string batch = "PATH C:\\DOS\r\n";
    const std::map<std::string, std::string> user = {
        {"AUTOEXEC.BAT", batch}, {"AUTOEXEC.OLD", batch},     {"START.BAT", batch},
        {"MYAUTO", batch},       {"TOOLS.V2/STARTUP", batch}, {"TOOLS.OLD", "mine"},
        {"TOOLS.$$$", "mine"},   {"CONFIG.BAT", batch},       {"CONFIG.OLD", "mine"},
        {"CONFIG", batch},       {"COMMAND.COM", "MZ"},       {"DOS/HIMEM.SYS", "MZ"},
    };
    WriteFile(Disk(1) / "AUTOEXEC.BAT", batch);
    WriteFile(Disk(1) / "INSTALL.EXE", "MZ");
    pc.disks.Insert('A', 1);
    Definition.AddToPath = FlagYes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        std::filesystem::remove_all(C());
        std::map<std::string, std::string> expected = user;
        for (const auto& [name, bytes] : user) {
            std::filesystem::create_directories(C(name).parent_path());
            WriteFile(C(name), bytes);
        }
        WriteFile(C("CONFIG.SYS"), std::string(c.shell) + "\r\n");
        expected["CONFIG.SYS"] = std::string(c.shell) + "\r\n";
        const bool updates = std::string(c.updated).rfind("Error", 0) != 0;
        if (updates) {
            const std::string name = c.updated;
            expected[name] = "PATH C:\\DOS;C:\\QX650250\r\n";
            expected[name.substr(0, name.find('.', name.find('/') + 1)) + ".OLD"] = batch;
        }
        screens.clear();
        pc.Keys("Enter");
        EXPECT_EQ(RunProgram([] { OfferAutoexecUpdate(); }).code, -1);
        EXPECT_EQ(ScreensContain("Update your"), updates);
        if (!updates) {
            EXPECT_TRUE(ScreensContain(c.updated));
        }
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(C())) {
            if (entry.is_regular_file()) {
                files[std::filesystem::relative(entry.path(), C()).generic_string()] =
                    ReadFile(entry.path());
            }
        }
        EXPECT_EQ(files, expected);
        EXPECT_EQ(ReadFile(Disk(1) / "AUTOEXEC.BAT"), batch);
        EXPECT_EQ(ReadFile(Disk(1) / "INSTALL.EXE"), "MZ");
    }
}

TEST_F(SystemFilesTest, FreeDosFilesFollowTheBootDrive) {
    pc.disks.MapDrive('F', Dir("f"));
    pc.bootDrive = 6;
    pc.version.oem = 0xFD;
    Definition.FilesMinimum = "   30";
    for (const bool freeDosConfig : {true, false}) {
        std::filesystem::remove_all(root / "f");
        std::filesystem::create_directories(root / "f");
        WriteFile(root / "f" / "CONFIG.SYS", "FILES=5\r\n");
        if (freeDosConfig) {
            WriteFile(root / "f" / "FDCONFIG.SYS", "FILES=6\r\n");
        }
        UpdateConfigSys();
        EXPECT_EQ(ReadFile(root / "f" / "CONFIG.SYS"),
                  freeDosConfig ? "FILES=5\r\n" : "FILES=30\r\n");
        EXPECT_EQ(std::filesystem::exists(root / "f" / "FDCONFIG.OLD"), freeDosConfig);
        EXPECT_EQ(std::filesystem::exists(root / "f" / "CONFIG.OLD"), !freeDosConfig);
    }
}

TEST_F(SystemFilesTest, AFileInForceThatCannotBeCreatedIsNamed) {
    pc.version.oem = 0xFD;
    WriteFile(C("FDCONFIG.SYS"), "SHELL=COMMAND.COM /P=C:\\FDAUTO.BAT\r\n");
    pc.disks.faults.push_back({"create", "FDAUTO", 0, 5});
    Definition.AddToPath = FlagYes;
    pc.Keys("Enter");
    RunProgram([] { UpdateAutoexecBat(); });
    EXPECT_TRUE(ScreensContain("Error - Cannot create C:\\FDAUTO.BAT"));
    EXPECT_FALSE(std::filesystem::exists(C("FDAUTO.BAT")));
}

// Each file operation of an update failing in turn: the system file is always either the old
// one or the whole new one, the .OLD file is the old one when there is one, and no temporary
// file is left behind.
class SystemFileFaultTest : public SystemFilesTest {
  protected:
    // Updated means the new text is in place and the routine returned. Refused means it returned
    // after an error box with the old text kept. Fatal means the program ended with an exit code.
    enum Outcome { Updated, Refused, Fatal };
    struct Result {
        sim::ProgramEnded end;
        std::string current, saved;
    };
    // The old and new texts share their first line and differ in the second, so a file cut short
    // or mixed from both equals neither.
    static constexpr const char* OldConfig = "DEVICE=HIMEM.SYS\r\nFILES=10\r\n";
    static constexpr const char* NewConfig = "DEVICE=HIMEM.SYS\r\nFILES=30\r\n";
    static constexpr const char* OldAutoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
    static constexpr const char* NewAutoexec = "@ECHO OFF\r\nPATH C:\\DOS;C:\\QX650250\r\n";
    // This hides the Update of the base class. It sets up one run, applies the fault and makes the
    // checks that hold for any failure, so callers add only what they expect beyond them.
    Result Update(bool autoexec, const std::function<void()>& fault) {
        const std::string name = autoexec ? "AUTOEXEC" : "CONFIG";
        const std::string file = name + (autoexec ? ".BAT" : ".SYS");
        std::filesystem::remove(C(name + ".OLD"));
        WriteFile(C(file), autoexec ? OldAutoexec : OldConfig);
        pc.disks.faults.clear();
        pc.disks.SetFreeBytes('C', 1000000);
        pc.disks.Get('C').writeProtected = false;
        // The fault comes after the reset of the disk. Applied earlier, a disk set to 10 free
        // bytes would be given its 1000000 back, and a write protection would be lifted again.
        fault();
        Definition.FilesMinimum = "   30";
        Definition.AddToPath = 'Y';
        screens.clear();
        pc.Keys("Enter");
        Result result{
            RunProgram([autoexec] { autoexec ? UpdateAutoexecBat() : UpdateConfigSys(); }), "", ""};
        pc.disks.faults.clear();
        pc.disks.Get('C').writeProtected = false;
        result.current = ReadFile(C(file));
        // "(none)" keeps a missing .OLD file apart from an empty one, which would fail the check
        // below.
        result.saved =
            std::filesystem::exists(C(name + ".OLD")) ? ReadFile(C(name + ".OLD")) : "(none)";
        EXPECT_TRUE(result.current == (autoexec ? OldAutoexec : OldConfig) ||
                    result.current == (autoexec ? NewAutoexec : NewConfig))
            << "now '" << result.current << "'";
        EXPECT_TRUE(result.saved == "(none)" ||
                    result.saved == (autoexec ? OldAutoexec : OldConfig))
            << "saved '" << result.saved << "'";
        EXPECT_FALSE(std::filesystem::exists(C(name + ".$$$"))) << "the temporary file is left";
        return result;
    }
};

TEST_F(SystemFileFaultTest, EachFailureHasItsOutcome) {
    const struct {
        const char* operation;
        int nth;
        uint16_t code;
        Outcome outcome;
        int exitCode;
    } cases[] = {
        {"open", 1, 5, Refused, 0},    {"create", 1, 5, Fatal, 5}, {"read", 1, 30, Fatal, 30},
        {"write", 1, 29, Fatal, 29},   {"close", 1, 6, Fatal, 6},  {"close", 2, 6, Fatal, 6},
        {"delete", 1, 5, Updated, 0},  {"rename", 1, 5, Fatal, 5}, {"rename", 2, 5, Fatal, 5},
        {"rename", 0, 5, Fatal, 5},    {"", 0, 150, Refused, 0},   {"full", 0, 0, Fatal, 101},
        {"protect", 0, 0, Fatal, 150},
    };
    for (bool autoexec : {false, true}) {
        for (const auto& c : cases) {
            const char* name = autoexec ? "AUTOEXEC" : "CONFIG";
            SCOPED_TRACE(std::string(name) + " " + c.operation + " #" + std::to_string(c.nth));
            const Result result = Update(autoexec, [&] {
                if (std::string(c.operation) == "full") {
                    pc.disks.SetFreeBytes('C', 10);
                } else if (std::string(c.operation) == "protect") {
                    pc.disks.Get('C').writeProtected = true;
                } else {
                    pc.disks.faults.push_back({c.operation, name, c.nth, c.code});
                }
            });
            const std::string old = autoexec ? OldAutoexec : OldConfig;
            switch (c.outcome) {
                case Updated:
                    EXPECT_EQ(result.end.code, -1);
                    EXPECT_EQ(result.saved, old);
                    EXPECT_EQ(result.current, autoexec ? NewAutoexec : NewConfig);
                    break;
                case Refused:
                    EXPECT_EQ(result.end.code, -1);
                    EXPECT_EQ(result.current, old);
                    EXPECT_TRUE(ScreensContain(std::string("Error - Cannot create C:\\") + name +
                                               (autoexec ? ".BAT" : ".SYS")));
                    break;
                case Fatal:
                    EXPECT_EQ(result.end.kind, sim::ProgramEnded::Kind::FatalError);
                    EXPECT_EQ(result.end.code, c.exitCode);
                    EXPECT_EQ(result.current, old) << "a fatal error leaves the old file in place";
                    break;
            }
        }
    }
}

// 2 files, 10 operations, 4 counts and 3 codes make 240 runs. The result is ignored because the
// outcome differs between them; the checks inside Update are the test. A count that an update
// doesn't reach leaves it to succeed, which those checks accept as well.
TEST_F(SystemFileFaultTest, EveryOperationFailingKeepsOneWholeFile) {
    const char* operations[] = {"attributes", "findfirst", "create", "open",   "close",
                                "read",       "write",     "delete", "rename", "settime"};
    for (bool autoexec : {false, true}) {
        for (const char* operation : operations) {
            for (int nth = 1; nth <= 4; ++nth) {
                for (uint16_t code : {5, 29, 152}) {
                    SCOPED_TRACE(std::string(autoexec ? "AUTOEXEC " : "CONFIG ") + operation +
                                 " #" + std::to_string(nth) + " error " + std::to_string(code));
                    Update(autoexec, [&] {
                        pc.disks.faults.push_back({operation, "", nth, code});
                    });
                }
            }
        }
    }
}

TEST_F(SystemFilesTest, ANewFileThatCannotBeCreatedIsReported) {
    pc.disks.faults.push_back({"create", "CONFIG", 0, 5});
    Definition.FilesMinimum = "   30";
    pc.Keys("Enter");
    UpdateConfigSys();
    EXPECT_TRUE(ScreensContain("Error - Cannot create C:\\CONFIG.SYS"));
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.SYS")));
}

TEST_F(SystemFilesTest, TheNoteAndQuestionAndTheirPlaces) {
    Definition.FilesMinimum = "   30";
    pc.Keys("'n'");
    OfferConfigUpdate();
    EXPECT_TRUE(ScreensContain("   If you wish, we will create one for you, or update the"));
    EXPECT_TRUE(ScreensContain("Update your CONFIG.SYS?"));
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.SYS")));
    EXPECT_NE(screens.at(0).find("Update your CONFIG.SYS?"), std::string::npos);
    // The question sits at row n + 11 below a note of n lines, at row 6 without a note.
    const auto rowOf = [](const std::string& screen, const std::string& text) {
        // The line ends before the text are counted and 1 is added, so the top line of the screen
        // is 1. Text that isn't found gives -1, which matches no expected row.
        const size_t at = screen.find(text);
        return at == std::string::npos
                   ? -1
                   : int(std::count(screen.begin(), screen.begin() + at, '\n')) + 1;
    };
    // The note has 6 lines here. The last 1 is there because rowOf counts one higher than the rows
    // named above: 6 + 11 + 1 = 18, and the 7 expected further down stands for row 6.
    EXPECT_EQ(rowOf(screens.at(0), "Update your CONFIG.SYS?"), 6 + 11 + 1);
    // Attrs gives two hexadecimal digits for each column, so 8 digits skip 4 columns and 142
    // digits cover 71. After the answer the note's text must be gone from these rows while its
    // colour, white on blue, stays.
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(Attrs(row).substr(8, 142), Repeat("1F", 71)) << "the note's area, row " << row;
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
    }
    // Emptying the lines takes the note away, and the question has to move up to its place without
    // one.
    for (auto& line : Definition.ConfigNote.lines) {
        line = Text("");
    }
    screens.clear();
    pc.Keys("Esc");
    OfferConfigUpdate();
    EXPECT_EQ(rowOf(screens.at(0), "Update your CONFIG.SYS?"), 7);
}

TEST_F(SystemFilesTest, TheRestartWaitsForTheDisketteToLeave) {
    Definition.File(2).FileName = "DRIVERS.EXE";
    RunState.UsedEntryCount = 2;
    WriteFile(Disk(2) / "DRIVERS.EXE", "d");
    pc.disks.Insert('A', 2);
    std::vector<std::string> seen;
    pc.onInputRead = [&] { seen.push_back(Row(16)); };
    pc.Keys("Enter disk=0");
    const auto end = RunProgram([] { OfferRestart(); });
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Restart);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::string(12, ' ') +
                           "Open the Diskette Door - a key restarts, Esc returns to DOS" +
                           std::string(9, ' '));
    EXPECT_EQ(Attrs(16), Repeat("07", 80)) << "light grey on black before the restart";
    EXPECT_EQ(pc.log.back(), "restart");
}

// A diskette that cannot come out (a stuck drive, an image) does not hold the restart up.
TEST_F(SystemFilesTest, AtTheDisketteDoorAKeyRestartsAndEscReturnsToDos) {
    const struct {
        const char* key;
        sim::ProgramEnded::Kind end;
    } cases[] = {{"~'x'", sim::ProgramEnded::Kind::Restart},
                 {"~Esc", sim::ProgramEnded::Kind::Exit}};
    for (const auto& c : cases) {
        Definition.File(2).FileName = "DRIVERS.EXE";
        RunState.UsedEntryCount = 2;
        WriteFile(Disk(2) / "DRIVERS.EXE", "d");
        pc.disks.Insert('A', 2);
        pc.log.clear();
        CoreState.StartDirectory = Text("C:\\");
        pc.Keys(std::string("Enter ") + c.key);
        const auto end = RunProgram([] { OfferRestart(); });
        EXPECT_EQ(end.kind, c.end) << c.key;
        EXPECT_TRUE(pc.script.Done(pc)) << c.key;
        if (c.end == sim::ProgramEnded::Kind::Exit) {
            EXPECT_EQ(end.code, 0) << "the installation itself is complete";
            EXPECT_EQ(pc.log.back(), "exit 0");
        }
    }
}

TEST_F(SystemFilesTest, WithTheDisketteGoneTheRestartIsImmediate) {
    RunState.UsedEntryCount = 2;
    // The drive is empty from the start, so the single Enter that answers the question is enough;
    // a wait for the diskette would need another key.
    pc.disks.Insert('A', 0);
    pc.Keys("Enter");
    const auto end = RunProgram([] { OfferRestart(); });
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Restart);
    EXPECT_NE(Row(8).find("re-boot"), std::string::npos) << "the note is still on the screen";
    // The answer no has to return to the caller without a restart, which the code -1 shows.
    pc.Keys("'n'");
    pc.log.clear();
    EXPECT_EQ(RunProgram([] { OfferRestart(); }).code, -1);
}

}  // namespace
