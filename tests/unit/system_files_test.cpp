#include <gtest/gtest.h>

#include <functional>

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
    std::string Config(const std::string& old, const char* files, const char* buffers,
                       std::vector<const char*> lines = {}) {
        WriteFile(C("CONFIG.SYS"), old);
        Definition.FilesMinimum = Text(files);
        Definition.BuffersMinimum = Text(buffers);
        for (size_t i = 0; i < lines.size(); ++i) {
            Definition.ConfigLines.lines[i] = Text(lines[i]);
        }
        UpdateConfigSys();
        EXPECT_EQ(ReadFile(C("CONFIG.OLD")), old);
        return ReadFile(C("CONFIG.SYS"));
    }
    std::string Autoexec(const std::string& old, uint8_t addToPath, uint8_t remark = 'N',
                         std::vector<const char*> lines = {}) {
        if (!old.empty()) {
            WriteFile(C("AUTOEXEC.BAT"), old);
        }
        Definition.AddToPath = addToPath;
        Definition.RemarkOldLines = remark;
        for (auto& line : Definition.AutoexecLines.lines) {
            line = Text("");
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            Definition.AutoexecLines.lines[i] = Text(lines[i]);
        }
        UpdateAutoexecBat();
        return ReadFile(C("AUTOEXEC.BAT"));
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
        {"BUFFERS=40,8\r\n", "    0", "   30", "BUFFERS=30\r\n"},
        {"REM FILES=10\r\nSET FILES=10\r\n", "   30", "    0",
         "REM FILES=10\r\nSET FILES=10\r\nFILES=30\r\n"},
        {"FILES=10\r\nDEVICE=X\r\nFILES=50\r\n", "   30", "    0",
         "FILES=30\r\nDEVICE=X\r\nFILES=50\r\n"},
        {"FILES=10\r\n", "    1", "    0", "FILES=10\r\n"},
        {"DOS=HIGH\r\n", "  +30", "   20", "DOS=HIGH\r\nFILES=+30\r\nBUFFERS=20\r\n"},
        {"", "   30", "   20", "FILES=30\r\nBUFFERS=20\r\n"},
        {"A\r\n\x1A"
         "B\r\n",
         "    0", "    0", "A\r\n"},
        {"no end", "    0", "    0", "no end\r\n"},
        // LF alone ends a line as CR LF and CR do; every line is written back with CR LF.
        {"A\rB\n\r\n", "    0", "    0", "A\r\nB\r\n\r\n"},
        {"files=20\nDEVICE=C:\\DOS\\HIMEM.SYS\nBUFFERS=10\n", "   30", "    0",
         "FILES=30\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\nBUFFERS=10\r\n"},
        {"A\n\nB\n\x1A"
         "C\n",
         "    0", "    0", "A\r\n\r\nB\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config(c.old, c.files, c.buffers), c.expected)
            << "old '" << c.old << "' files '" << c.files << "' buffers '" << c.buffers << "'";
    }
}

TEST_F(SystemFilesTest, ConfigLinesAreAppendedExpandedOnEveryRun) {
    const std::string once = Config("DOS=HIGH\r\n", "    0", "    0",
                                    {"DEVICE=\xA8"
                                     "D:\\DRV\\X.SYS  ",
                                     "", "LASTDRIVE=Z"});
    EXPECT_EQ(once, "DOS=HIGH\r\nDEVICE=C:\\DRV\\X.SYS  \r\n\r\nLASTDRIVE=Z\r\n");
    const std::string twice = Config(once, "    0", "    0");
    EXPECT_EQ(twice, once + "DEVICE=C:\\DRV\\X.SYS  \r\n\r\nLASTDRIVE=Z\r\n");
}

TEST_F(SystemFilesTest, ANewConfigSysHoldsTheAdditionsOnly) {
    Definition.FilesMinimum = "   30";
    Definition.ConfigLines.lines[0] = "DEVICE=ANSI.SYS";
    UpdateConfigSys();
    EXPECT_EQ(ReadFile(C("CONFIG.SYS")), "FILES=30\r\nDEVICE=ANSI.SYS\r\n");
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.OLD")));
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 897 Hz 500 ms"}));
}

TEST_F(SystemFilesTest, ConfigFilesFollowTheCommandInterpretersDrive) {
    pc.disks.MapDrive('D', Dir("d"));
    CoreState.ComSpecPath = "D:\\DOS\\COMMAND.COM";
    Definition.FilesMinimum = "   30";
    WriteFile(root / "d" / "CONFIG.SYS", "FILES=5\r\n");
    UpdateConfigSys();
    EXPECT_EQ(ReadFile(root / "d" / "CONFIG.SYS"), "FILES=30\r\n");
    EXPECT_EQ(ReadFile(root / "d" / "CONFIG.OLD"), "FILES=5\r\n");
    EXPECT_FALSE(std::filesystem::exists(C("CONFIG.SYS")));
}

TEST_F(SystemFilesTest, PathLinesTakeTheTargetDirectory) {
    const struct {
        const char* old;
        const char* expected;
    } cases[] = {
        {"PATH C:\\DOS;C:\\WINDOWS\r\n", "PATH C:\\DOS;C:\\WINDOWS;C:\\QX650250\r\n"},
        {"path=c:\\dos;\r\n", "path=c:\\dos;C:\\QX650250\r\n"},
        {"PATH C:\\DOS   \r\n", "PATH C:\\DOS;C:\\QX650250\r\n"},
        {"PATH c:\\qx650250\\BIN\r\n", "PATH c:\\qx650250\\BIN\r\n"},
        {"PATH A\r\nPATH B\r\n", "PATH A;C:\\QX650250\r\nPATH B;C:\\QX650250\r\n"},
        {"SET PATH=C:\\DOS\r\nECHO PATH\r\n",
         "SET PATH=C:\\DOS\r\nECHO PATH\r\nPath=C:\\QX650250\r\n"},
        {"PATHFIX\r\n", "PATHFIX;C:\\QX650250\r\n"},
        {"PATH\r\n", "PATH;C:\\QX650250\r\n"},
        {"@ECHO OFF\nPATH C:\\DOS\n", "@ECHO OFF\r\nPATH C:\\DOS;C:\\QX650250\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Autoexec(c.old, 'Y'), c.expected) << c.old;
        EXPECT_EQ(ReadFile(C("AUTOEXEC.OLD")), c.old);
    }
}

TEST_F(SystemFilesTest, RemarksAndLowerCaseFlags) {
    EXPECT_EQ(Autoexec("PATH C:\\DOS\r\n\r\n", 'Y', 'Y'),
              "REM PATH C:\\DOS\r\nREM \r\nPath=C:\\QX650250\r\n");
    EXPECT_EQ(Autoexec("PATH C:\\DOS\r\n", 'y', 'N', {"CALL X  ", "", "Y \xA8S"}),
              "PATH C:\\DOS\r\nCALL X\r\n\r\nY A\r\n");
    std::filesystem::remove(C("AUTOEXEC.BAT"));
    EXPECT_EQ(Autoexec("", 'Y', 'N', {"CALL X"}), "Path=C:\\QX650250\r\nCALL X\r\n");
}

TEST_F(SystemFilesTest, LongLinesAreWrittenBackWhole) {
    const std::string longLine = "REM " + std::string(300, 'x');
    EXPECT_EQ(Config(longLine + "\r\nFILES=1\r\n", "   30", "    0"),
              longLine + "\r\nFILES=30\r\n");
    const std::string longPath = "PATH C:\\" + std::string(290, 'P');
    EXPECT_EQ(Autoexec(longPath + "\r\n", 'Y'), longPath + ";C:\\QX650250\r\n");
    // Lines that fit a text but not with the directory behind them get it whole too.
    for (size_t length : {240, 243, 252, 255}) {
        const std::string path = "PATH C:\\" + std::string(length - 8, 'P');
        EXPECT_EQ(Autoexec(path + "\r\n", 'Y'), path + ";C:\\QX650250\r\n") << length;
    }
    EXPECT_EQ(Autoexec(longLine + "\r\n", 'N', 'Y'), "REM " + longLine + "\r\n");
}

// Each file operation of an update failing in turn: the system file is always either the old
// one or the whole new one, the .OLD file is the old one when there is one, and no temporary
// file is left behind.
class SystemFileFaultTest : public SystemFilesTest {
  protected:
    enum Outcome { Updated, Refused, Fatal };
    struct Result {
        sim::ProgramEnded end;
        std::string current, saved;
    };
    static constexpr const char* OldConfig = "DEVICE=HIMEM.SYS\r\nFILES=10\r\n";
    static constexpr const char* NewConfig = "DEVICE=HIMEM.SYS\r\nFILES=30\r\n";
    static constexpr const char* OldAutoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
    static constexpr const char* NewAutoexec = "@ECHO OFF\r\nPATH C:\\DOS;C:\\QX650250\r\n";
    Result Update(bool autoexec, const std::function<void()>& fault) {
        const std::string name = autoexec ? "AUTOEXEC" : "CONFIG";
        const std::string file = name + (autoexec ? ".BAT" : ".SYS");
        std::filesystem::remove(C(name + ".OLD"));
        WriteFile(C(file), autoexec ? OldAutoexec : OldConfig);
        pc.disks.faults.clear();
        pc.disks.SetFreeBytes('C', 1000000);
        pc.disks.Get('C').writeProtected = false;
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
                    EXPECT_TRUE(ScreensContain(std::string("Error - Cannot create ") + name +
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
    EXPECT_TRUE(ScreensContain("Error - Cannot create CONFIG.SYS"));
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
        const size_t at = screen.find(text);
        return at == std::string::npos
                   ? -1
                   : int(std::count(screen.begin(), screen.begin() + at, '\n')) + 1;
    };
    EXPECT_EQ(rowOf(screens.at(0), "Update your CONFIG.SYS?"), 6 + 11 + 1);
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(Attrs(row).substr(8, 142), Repeat("1F", 71)) << "the note's area, row " << row;
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
    }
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
    EXPECT_EQ(seen[1],
              std::string(26, ' ') + "    Open the Diskette Door    " + std::string(24, ' '));
    EXPECT_EQ(Attrs(16), Repeat("07", 80)) << "light grey on black before the restart";
    EXPECT_EQ(pc.log.back(), "restart");
}

TEST_F(SystemFilesTest, WithTheDisketteGoneTheRestartIsImmediate) {
    RunState.UsedEntryCount = 2;
    pc.disks.Insert('A', 0);
    pc.Keys("Enter");
    const auto end = RunProgram([] { OfferRestart(); });
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::Restart);
    EXPECT_NE(Row(8).find("re-boot"), std::string::npos) << "the note is still on the screen";
    pc.Keys("'n'");
    pc.log.clear();
    EXPECT_EQ(RunProgram([] { OfferRestart(); }).code, -1);
}

}  // namespace
