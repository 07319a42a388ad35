#include <gtest/gtest.h>

#include <optional>

#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "sim_fixture.h"

namespace {

class InterpreterTest : public SimFixture {
  protected:
    InterpreterTest() {
        pc.disks.MapDrive('C', Dir("c"));
        pc.disks.MapDiskettes('A', {Dir("a")});
        std::filesystem::create_directories(root / "c" / "PROD");
        WriteFile(root / "a" / "FILES.EXE", "files");
        WriteFile(root / "a" / "DATA.P01", "part one");
        WriteFile(root / "outside.txt", "host file");
        pc.disks.currentDrive = 3;
        EXPECT_EQ(platform::DosChangeDirectory("C:\\PROD"), 0);
    }
    uint16_t Command(const char* tail) { return platform::DosExecute("C:\\COMMAND.COM", tail); }
    std::string Screen() const {
        std::string text;
        for (int row = 1; row <= 5; ++row) {
            text += Row(row).substr(0, Row(row).find_last_not_of(' ') + 1) + "|";
        }
        return text;
    }
};

TEST_F(InterpreterTest, CopiesIntoTheCurrentDirectoryQuietly) {
    EXPECT_EQ(Command("/C copy A:\\FILES.EXE > Nul"), 0);
    EXPECT_EQ(Command("/C copy A:\\DATA.P01 . > Nul"), 0);
    EXPECT_EQ(ReadFile(root / "c" / "PROD" / "FILES.EXE"), "files");
    EXPECT_EQ(ReadFile(root / "c" / "PROD" / "DATA.P01"), "part one");
    EXPECT_EQ(Screen(), "|||||");
    EXPECT_EQ(pc.log, (std::vector<std::string>{"command /C copy A:\\FILES.EXE > Nul",
                                                "command /C copy A:\\DATA.P01 . > Nul"}));
    platform::DosFindData source, copy;
    ASSERT_EQ(platform::DosFindFirst("A:\\FILES.EXE", 0, &source), 0);
    ASSERT_EQ(platform::DosFindFirst("C:\\PROD\\FILES.EXE", 0, &copy), 0);
    EXPECT_EQ(copy.date, source.date) << "COPY keeps the time stamp";
    EXPECT_EQ(copy.time, source.time);
}

TEST_F(InterpreterTest, CopyNamesADirectoryOrAFile) {
    Command("/C copy A:\\FILES.EXE C:\\ > Nul");
    Command("/C copy A:\\FILES.EXE C:\\RENAMED.BIN > Nul");
    EXPECT_EQ(ReadFile(root / "c" / "FILES.EXE"), "files");
    EXPECT_EQ(ReadFile(root / "c" / "RENAMED.BIN"), "files");
}

TEST_F(InterpreterTest, AFailedCopyLeavesNothingAndSaysSoUnlessRedirected) {
    Command("/C copy A:\\MISSING.EXE");
    EXPECT_EQ(Screen(), "File not found - A:\\MISSING.EXE|        0 file(s) copied||||");
    pc.disks.SetFreeBytes('C', 3);
    Command("/C copy A:\\FILES.EXE > Nul");
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "PROD" / "FILES.EXE"))
        << "an incomplete copy is deleted";
}

TEST_F(InterpreterTest, NamesStayInsideTheirDrive) {
    Command("/C copy A:\\..\\..\\OUTSIDE.TXT > Nul");
    Command("/C copy C:\\..\\..\\OUTSIDE.TXT > Nul");
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "PROD" / "OUTSIDE.TXT"));
    Command("/C Del ..\\..\\..\\OUTSIDE.TXT > Nul");
    EXPECT_TRUE(std::filesystem::exists(root / "outside.txt"));
}

TEST_F(InterpreterTest, Deletes) {
    Command("/C copy A:\\FILES.EXE > Nul");
    Command("/C Del FILES.EXE > Nul");
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "PROD" / "FILES.EXE"));
    Command("/C Del FILES.EXE");
    EXPECT_EQ(Screen(), "File not found|||||");
}

TEST_F(InterpreterTest, RunsBatchFilesWithTheirArguments) {
    WriteFile(root / "a" / "INSTALL.BAT",
              "@ECHO OFF\r\nREM set up the data\r\nECHO Installing %1 with %2%%\r\n"
              "MD DATA\r\nCD DATA\r\ncopy A:\\DATA.P01 > NUL\r\necho done\r\n\x1A"
              "ECHO not this\r\n");
    EXPECT_EQ(Command("/C A:\\INSTALL.BAT NOW"), 0);
    EXPECT_EQ(Screen(), "Installing NOW with %|done||||");
    EXPECT_EQ(ReadFile(root / "c" / "PROD" / "DATA" / "DATA.P01"), "part one");
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\PROD\\DATA");
}

TEST_F(InterpreterTest, UnknownCommandsAndFilesThatAreNoPrograms) {
    Command("/C FROBNICATE");
    EXPECT_EQ(Screen(), "Bad command or file name|||||");
    EXPECT_EQ(platform::DosExecute("A:\\FILES.EXE", ""), 11);
    EXPECT_EQ(platform::DosExecute("A:\\NOWHERE.EXE", ""), 2);
    EXPECT_EQ(platform::DosExecute("", "/C copy A:\\FILES.EXE > Nul"), 2)
        << "COMSPEC not set: nothing starts";
}

// A real DOS program cannot start here, and the simulated PC says which it is: one DOS would
// load, or one whose MZ header does not fit the file, which DOS cannot load either.
TEST_F(InterpreterTest, RealAndDamagedDosProgramsAreToldApart) {
    std::string intact(1024, '\0');
    intact[0] = 'M';
    intact[1] = 'Z';
    intact[4] = 2;  // two pages of 512 bytes
    intact[8] = 2;  // a header of 32 bytes
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"GOOD.EXE", intact, false},
        {"CUT.EXE", intact.substr(0, 700), true},
        {"TINY.EXE", "MZ", true},
        {"HEAD.EXE", std::string(intact).replace(8, 1, std::string(1, '\x7F')), true},
        {"PLAIN.COM", "\xB4\x4C\xCD\x21", false},
    };
    for (const auto& c : cases) {
        WriteFile(root / "a" / c.name, c.bytes);
        std::optional<bool> told;
        pc.onDosProgram = [&told](const std::string&, bool damaged) { told = damaged; };
        EXPECT_EQ(platform::DosExecute((std::string("A:\\") + c.name).c_str(), ""), 11) << c.name;
        ASSERT_TRUE(told.has_value()) << c.name;
        EXPECT_EQ(*told, c.damaged) << c.name;
    }
}

// The program hears of its own children that fail, not of those a batch file runs, whose
// results are the batch file's to judge.
TEST_F(InterpreterTest, OnlyTheProgramsOwnFailedChildrenAreTold) {
    WriteFile(root / "a" / "THREE.EXE", "#!sim-child\nexit 3\n");
    WriteFile(root / "a" / "RUNS.BAT", "A:\\THREE.EXE\r\nA:\\NONE.EXE\r\n");
    const struct {
        const char* path;
        const char* tail;
        std::vector<std::string> told;  // "PATH start error/exit code"
    } cases[] = {
        {"A:\\THREE.EXE", "", {"A:\\THREE.EXE 0/3"}},
        {"A:\\NONE.EXE", "", {"A:\\NONE.EXE 2/0"}},
        {"A:\\DATA.P01", "", {"A:\\DATA.P01 11/0"}},
        {"C:\\COMMAND.COM", "/C A:\\RUNS.BAT", {}},
        {"C:\\COMMAND.COM", "/C A:\\NONE.BAT X", {"A:\\NONE.BAT 2/0"}},
        {"C:\\COMMAND.COM", "/C copy A:\\NONE.TXT > Nul", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> told;
        pc.onChildFailed = [&told](const sim::ChildFailure& failure) {
            EXPECT_FALSE(failure.captured);
            told.push_back(failure.path + " " + std::to_string(failure.startError) + "/" +
                           std::to_string(failure.exitCode));
        };
        static_cast<void>(platform::DosExecute(c.path, c.tail));
        EXPECT_EQ(told, c.told) << c.path << " " << c.tail;
    }
}

}  // namespace
