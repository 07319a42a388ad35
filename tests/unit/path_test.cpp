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
        {"C:\\ABCDEFGH.EXT", false},
        {"C:\\ABCDEFGH.EX", true},
        {"C:\\A+B", false},
        {"C:\\A;B", false},
        {"C:\\A B", true},
        {"C:\\A\\\\B", true},
        {"", false},
        {"  ", false},
        {"APPS\\A=B", false},
        {"X=Y\\OK", true},
        {"C:\\A.B.C", true},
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
    MakeDirectories(path);
    EXPECT_EQ(Str(path), "C:\\NEW\\SUB\\DEEP");
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "NEW" / "SUB" / "DEEP"));
}

TEST_F(PathTest, MakeDirectoriesOfAnExistingDirectoryOnlyNormalises) {
    Cd("C:\\WORK");
    Text path = " C:\\WORK\\ ";
    MakeDirectories(path);
    EXPECT_EQ(Str(path), "C:\\WORK");
    Text relative = "INNER\\";
    MakeDirectories(relative);
    EXPECT_EQ(Str(relative), "C:\\WORK\\INNER");
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "WORK" / "INNER"));
}

TEST_F(PathTest, MakeDirectoriesEndsWhenNothingCanBeCreated) {
    Text path = "Q:\\A\\B\\C";
    MakeDirectories(path);
    EXPECT_EQ(Str(path), "Q:\\A");
    pc.disks.Insert('A', 0);
    Text noDiskette = "A:\\X\\Y";
    MakeDirectories(noDiskette);
    EXPECT_EQ(Str(noDiskette), "A:\\X\\Y");
}

TEST_F(PathTest, MakeDirectoriesStopsAtTheFirstFailedCreation) {
    // The climb tries C:\NEW\SUB\DEEP\ER, C:\NEW\SUB\DEEP and C:\NEW\SUB before C:\NEW; then
    // the creation of C:\NEW\SUB fails.
    pc.disks.faults.push_back({"mkdir", "C:\\NEW\\SUB", 4, platform::DosAccessDenied});
    Text path = "C:\\NEW\\SUB\\DEEP\\ER";
    MakeDirectories(path);
    EXPECT_TRUE(std::filesystem::is_directory(root / "c" / "NEW"));
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "NEW" / "SUB"));
    EXPECT_EQ(Str(path), "C:\\NEW\\SUB");
}

}  // namespace
