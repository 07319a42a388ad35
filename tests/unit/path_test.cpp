#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "sim_fixture.h"
#include "util/path.h"

namespace {

class PathTest : public SimFixture {
  protected:
    PathTest() {
        pc.disks.MapDrive('C', Dir("c"));
        pc.disks.MapDrive('D', Dir("d"));
        pc.disks.MapDiskettes('A', {Dir("disk1")});
        WriteFile(root / "disk1" / "FILES.EXE", "archive");
        WriteFile(root / "c" / "WORK" / "NOTES.TXT", "notes");
        std::filesystem::create_directories(root / "d" / "SUB");
        std::filesystem::create_directories(root / "d" / "ROOTDIR");
        pc.disks.currentDrive = 3;
    }
    void Cd(const char* path) { ASSERT_EQ(platform::DosChangeDirectory(path), 0) << path; }
};

TEST_F(PathTest, FileExistsOnlyForFiles) {
    EXPECT_TRUE(FileExists("A:\\FILES.EXE"));
    EXPECT_TRUE(FileExists("a:\\files.exe"));
    EXPECT_FALSE(FileExists("C:\\WORK"));
    EXPECT_FALSE(FileExists("   "));
    EXPECT_FALSE(FileExists("C:\\MISSING.TXT"));
    EXPECT_FALSE(FileExists("Q:\\FILES.EXE"));
    pc.disks.Insert('A', 0);
    EXPECT_FALSE(FileExists("A:\\FILES.EXE"));
}

TEST_F(PathTest, DirectoryExists) {
    EXPECT_TRUE(DirectoryExists("C:\\"));
    EXPECT_TRUE(DirectoryExists("C:"));
    EXPECT_TRUE(DirectoryExists("C:\\WORK"));
    EXPECT_TRUE(DirectoryExists("C:\\WORK\\"));
    EXPECT_FALSE(DirectoryExists("C:\\WORK\\NOTES.TXT"));
    EXPECT_FALSE(DirectoryExists("C:\\NOWHERE"));
    EXPECT_FALSE(DirectoryExists("Q:\\"));
    EXPECT_TRUE(DirectoryExists("C:\\EMPTY\\..")) << "the root by way of ..";
}

TEST_F(PathTest, MakeFullPathCompletesEachForm) {
    Cd("C:\\WORK");
    Cd("D:\\SUB");
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"WORK2", "C:\\WORK\\WORK2"},
        {"\\APPS", "C:\\APPS"},
        {"C:\\QX650250", "C:\\QX650250"},
        {"D:", "D:\\SUB"},
        {"D:WORK", "D:\\SUB\\WORK"},
        {"D:ROOTDIR", "D:\\ROOTDIR"},
        {"", "C:\\WORK\\"},
    };
    for (const auto& c : cases) {
        Text path = c.input;
        MakeFullPath(path);
        EXPECT_EQ(Str(path), c.expected) << "input '" << c.input << "'";
    }
}

TEST_F(PathTest, MakeFullPathAtARootRemovesTheDoubledBackslash) {
    Text path = "APPS";
    MakeFullPath(path);
    EXPECT_EQ(Str(path), "C:\\APPS");
    Text driveRelative = "D:WORK";
    MakeFullPath(driveRelative);
    EXPECT_EQ(Str(driveRelative), "D:\\WORK");
}

TEST_F(PathTest, DriveAccessibleLeavesTheCurrentDirectoryAlone) {
    Cd("C:\\WORK");
    Cd("D:\\SUB");
    const struct {
        const char* path;
        bool expected;
    } cases[] = {
        {"D:\\ANY", true}, {"C:", true},   {"Q:\\X", false}, {"", false},
        {"   ", false},    {"APPS", true}, {"A:\\", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriveAccessible(c.path), c.expected) << "path '" << c.path << "'";
        EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\WORK") << "after '" << c.path << "'";
    }
    pc.disks.Insert('A', 0);
    EXPECT_FALSE(DriveAccessible("A:\\"));
    EXPECT_EQ(pc.disks.CurrentDirectory(), "C:\\WORK");
}

TEST_F(PathTest, AFailedReturnFromTheProbedDriveIsFatal) {
    Cd("C:\\WORK");
    // The probe's own change succeeds; the change back to C:\WORK fails.
    pc.disks.faults.push_back({"chdir", "C:\\WORK", 1, platform::DosAccessDenied});
    const auto end = RunProgram([] { DriveAccessible("D:\\"); });
    EXPECT_EQ(end.kind, sim::ProgramEnded::Kind::FatalError);
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(Row(2).substr(0, 30), "Runtime error 5 at 0000:0000. ");
}

TEST_F(PathTest, ValidPathNames) {
    const struct {
        const char* path;
        bool expected;
    } cases[] = {
        {"C:\\QX650250\\DRIVERS", true},
        {"C:\\ABCDEFGH.EXT", true},
        {"C:\\ABCDEFGH.EX", true},
        {"C:\\PINBALLGAMES", false},
        {"C:\\ABCDEFGHI", false},
        {"C:\\GAMES\\ABCDEFGH.EXTX", false},
        {"C:\\.EXT", false},
        {"C:\\..", false},
        {"C:\\A,B", false},
        {"C:\\A[1]", false},
        {"C:\\A+B", false},
        {"C:\\A;B", false},
        {"C:\\A B", true},
        {"C:\\A\\\\B", true},
        {"", false},
        {"  ", false},
        {"APPS\\A=B", false},
        {"X=Y\\OK", true},
        {"C:\\A.B.C", false},
        {"  C:\\APPS  ", true},
        {"C:\\A?", false},
        {"C:\\A\"B", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidPathNames(c.path), c.expected) << "path '" << c.path << "'";
    }
}

TEST_F(PathTest, MakeDirectoriesCreatesMissingParentsInOrder) {
    Text path = "C:\\NEW\\SUB\\DEEP";
    uint8_t made = 0;
    EXPECT_TRUE(MakeDirectories(path, made));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(Str(path), "C:\\NEW\\SUB\\DEEP");
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "NEW" / "SUB" / "DEEP"));
}

TEST_F(PathTest, MakeDirectoriesOfAnExistingDirectoryOnlyNormalises) {
    Cd("C:\\WORK");
    Text path = " C:\\WORK\\ ";
    uint8_t made = 9;
    EXPECT_TRUE(MakeDirectories(path, made));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Str(path), "C:\\WORK");
    Text relative = "INNER\\";
    EXPECT_TRUE(MakeDirectories(relative, made));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Str(relative), "C:\\WORK\\INNER");
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "WORK" / "INNER"));
}

TEST_F(PathTest, MakeDirectoriesEndsWhenNothingCanBeCreated) {
    uint8_t made = 0;
    Text path = "Q:\\A\\B\\C";
    EXPECT_FALSE(MakeDirectories(path, made));
    EXPECT_EQ(Str(path), "Q:\\A");
    pc.disks.Insert('A', 0);
    Text noDiskette = "A:\\X\\Y";
    EXPECT_FALSE(MakeDirectories(noDiskette, made));
    EXPECT_EQ(Str(noDiskette), "A:\\X");
    WriteFile(root / "c" / "FILE", "");
    Text belowAFile = "C:\\FILE\\SUB";
    EXPECT_FALSE(MakeDirectories(belowAFile, made));
    EXPECT_EQ(Str(belowAFile), "C:\\FILE");
}

TEST_F(PathTest, AFailedMakeDirectoriesLeavesNothingItMade) {
    // C:\WORK is there; C:\WORK\NEW is made, then C:\WORK\NEW\SUB cannot be.
    std::filesystem::create_directories(root / "c" / "WORK");
    pc.disks.faults.push_back({"mkdir", "C:\\WORK\\NEW\\SUB", 1, platform::DosWriteProtected});
    Text path = "C:\\WORK\\NEW\\SUB\\DEEP";
    uint8_t made = 9;
    EXPECT_FALSE(MakeDirectories(path, made));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Str(path), "C:\\WORK\\NEW\\SUB");
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "WORK"));
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "WORK" / "NEW"));
}

TEST_F(PathTest, RemoveDirectoriesTakesOnlyEmptyOnesThatAreNotCurrent) {
    const struct {
        const char* cwd;   // the current directory of drive C
        const char* file;  // a file put in place first, or ""
        uint8_t count;
        const char* left;  // the deepest of the three directories left, or ""
    } cases[] = {
        {"C:\\", "", 3, ""},      {"C:\\", "", 2, "A"},
        {"C:\\", "", 0, "A/B/C"}, {"C:\\", "A/B/C/F", 3, "A/B/C"},
        {"C:\\", "A/F", 3, "A"},  {"C:\\A\\B\\C", "", 3, "A/B/C"},
        {"C:\\A", "", 3, "A"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root / "c" / "A");
        std::filesystem::create_directories(root / "c" / "A" / "B" / "C");
        if (*c.file != 0) {
            WriteFile(root / "c" / c.file, "x");
        }
        Cd(c.cwd);
        Text path = "C:\\A\\B\\C";
        RemoveDirectories(path, c.count);
        Cd("C:\\");
        std::string left;
        for (const char* deepest : {"A/B/C", "A/B", "A"}) {
            if (left.empty() && std::filesystem::is_directory(root / "c" / deepest)) {
                left = deepest;
            }
        }
        EXPECT_EQ(left, c.left) << c.cwd << " " << c.file << " " << int(c.count);
    }
}

}  // namespace
