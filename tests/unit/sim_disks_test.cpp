#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <iterator>

#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "sim_fixture.h"
#include "util/dos_device_names.h"

namespace {

class SimDisksTest : public SimFixture {
  protected:
    SimDisksTest() {
        pc.disks.MapDrive('C', Dir("c"));
        pc.disks.MapDiskettes('A', {Dir("disk1"), Dir("disk2")});
        WriteFile(root / "disk1" / "files.exe", "one");
        WriteFile(root / "disk2" / "DATA.P01", "two");
        WriteFile(root / "outside.txt", "secret");
    }
    uint16_t Attr(const char* path) {
        uint16_t attributes = 0;
        return platform::DosGetFileAttributes(path, &attributes);
    }
    uint16_t Create(const char* path, const std::string& content) {
        uint16_t handle = 0;
        if (uint16_t error = platform::DosCreate(path, 0, &handle)) {
            return error;
        }
        uint16_t done = 0;
        const uint16_t error = platform::DosWrite(handle, content.data(),
                                                  static_cast<uint16_t>(content.size()), &done);
        const uint16_t closed = platform::DosClose(handle);
        return error != 0 ? error : closed;
    }
};

TEST_F(SimDisksTest, DosErrorCodes) {
    ASSERT_EQ(platform::DosMakeDirectory("C:\\DIR"), 0);
    const struct {
        const char* path;
        uint16_t error;
    } cases[] = {
        {"A:\\FILES.EXE", 0}, {"a:\\Files.Exe", 0},   {"A:\\MISSING", 2}, {"C:\\NO\\FILE", 3},
        {"Q:\\FILE", 3},      {"C:\\DIR", 0},         {"C:\\A+B", 2},     {"C:\\A+B\\C", 3},
        {"C:\\DIR\\\\X", 3},  {"C:\\..\\..\\DIR", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Attr(c.path), c.error) << c.path;
    }
    EXPECT_EQ(platform::DosMakeDirectory("C:\\DIR"), platform::DosAccessDenied);
    EXPECT_EQ(platform::DosDelete("C:\\DIR"), platform::DosAccessDenied);
    EXPECT_EQ(platform::DosDelete("C:\\NONE.TXT"), platform::DosFileNotFound);
    EXPECT_EQ(platform::DosChangeDirectory("C:\\NONE"), platform::DosPathNotFound);
    char cwd[64];
    EXPECT_EQ(platform::DosGetCurrentDirectory(17, cwd), platform::DosInvalidDrive);
    platform::DosFindData found;
    EXPECT_EQ(platform::DosFindFirst("C:\\*.*", platform::AttrDirectory, &found), 0);
    EXPECT_EQ(platform::DosFindFirst("C:\\DIR\\*.*", 0, &found), platform::DosNoMoreFiles);
    EXPECT_EQ(platform::DosFindFirst("C:\\DIR\\*.*", platform::AttrDirectory, &found), 0);
    EXPECT_STREQ(found.name, ".");
}

TEST_F(SimDisksTest, PathsNeverLeaveTheirDrive) {
    for (const char* path : {"C:\\..\\OUTSIDE.TXT", "C:..\\..\\OUTSIDE.TXT",
                             "C:\\..\\..\\..\\OUTSIDE.TXT", "C:/../OUTSIDE.TXT"}) {
        EXPECT_EQ(Attr(path), platform::DosFileNotFound) << path;
    }
    ASSERT_EQ(Create("C:\\..\\ESCAPE.TXT", "x"), 0);
    EXPECT_TRUE(std::filesystem::exists(root / "c" / "ESCAPE.TXT"));
    EXPECT_FALSE(std::filesystem::exists(root / "ESCAPE.TXT"));
}

// A symbolic link in a drive's folder that leads out of it is never followed, by any DOS call;
// one that stays inside is an ordinary file or directory.
TEST_F(SimDisksTest, SymbolicLinksOutOfTheDriveAreRefused) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "c" / "OUT");
    fs::create_directories(root / "elsewhere");
    WriteFile(root / "c" / "INSIDE.TXT", "mine");
    fs::create_symlink(root / "outside.txt", root / "c" / "OUT" / "A.TXT");
    fs::create_symlink(root / "gone.txt", root / "c" / "OUT" / "DANGLING.TXT");
    fs::create_symlink(root / "elsewhere", root / "c" / "AWAY");
    fs::create_symlink(root / "c" / "INSIDE.TXT", root / "c" / "HERE.TXT");
    uint16_t handle = 0;
    uint16_t attributes = 0;
    platform::DosFindData found;
    const struct {
        const char* what;
        uint16_t error;
    } cases[] = {
        {"create", platform::DosCreate("C:\\OUT\\A.TXT", 0, &handle)},
        {"create dangling", platform::DosCreate("C:\\OUT\\DANGLING.TXT", 0, &handle)},
        {"open", platform::DosOpen("C:\\OUT\\A.TXT", 0, &handle)},
        {"delete", platform::DosDelete("C:\\OUT\\A.TXT")},
        {"rename", platform::DosRename("C:\\OUT\\A.TXT", "C:\\OUT\\B.TXT")},
        {"rename onto", platform::DosRename("C:\\INSIDE.TXT", "C:\\OUT\\A.TXT")},
        {"attributes", platform::DosGetFileAttributes("C:\\OUT\\A.TXT", &attributes)},
        {"set attributes", platform::DosSetFileAttributes("C:\\OUT\\A.TXT", 0)},
        {"create below", platform::DosCreate("C:\\AWAY\\NEW.TXT", 0, &handle)},
        {"mkdir below", platform::DosMakeDirectory("C:\\AWAY\\SUB")},
        {"chdir", platform::DosChangeDirectory("C:\\AWAY")},
        {"findfirst below", platform::DosFindFirst("C:\\AWAY\\*.*", 0, &found)},
        {"findfirst", platform::DosFindFirst("C:\\OUT\\*.*", 0, &found)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error, c.what == std::string("findfirst") ? platform::DosNoMoreFiles
                                                              : platform::DosAccessDenied)
            << c.what;
    }
    EXPECT_EQ(ReadFile(root / "outside.txt"), "secret");
    EXPECT_FALSE(fs::exists(root / "gone.txt"));
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    ASSERT_EQ(platform::DosOpen("C:\\HERE.TXT", 0, &handle), 0);
    EXPECT_EQ(platform::DosClose(handle), 0);
}

// DOS deletes no read-only file, as it creates none over one.
TEST_F(SimDisksTest, AReadOnlyFileIsNeitherDeletedNorCreatedOver) {
    ASSERT_EQ(Create("C:\\CONFIG.OLD", "old"), 0);
    ASSERT_EQ(platform::DosSetFileAttributes("C:\\CONFIG.OLD", platform::AttrReadOnly), 0);
    uint16_t handle = 0;
    EXPECT_EQ(platform::DosCreate("C:\\CONFIG.OLD", 0, &handle), platform::DosAccessDenied);
    EXPECT_EQ(platform::DosDelete("C:\\CONFIG.OLD"), platform::DosAccessDenied);
    EXPECT_EQ(ReadFile(root / "c" / "CONFIG.OLD"), "old");
}

TEST_F(SimDisksTest, NamesAreUpperCasedAndCutTo8Dot3) {
    ASSERT_EQ(Create("C:\\longfilename.text", "abc"), 0);
    EXPECT_TRUE(std::filesystem::exists(root / "c" / "LONGFILE.TEX"));
    EXPECT_EQ(Attr("C:\\LONGFILENAMES.TEXT"), 0);
    EXPECT_EQ(Attr("C:\\LONGFILE.TEX   "), 0) << "trailing blanks do not count";
}

TEST_F(SimDisksTest, DiskettesComeAndGo) {
    EXPECT_EQ(Attr("A:\\DATA.P01"), platform::DosFileNotFound);
    pc.disks.Insert('A', 2);
    EXPECT_EQ(Attr("A:\\DATA.P01"), 0);
    pc.disks.Insert('A', 0);
    EXPECT_EQ(Attr("A:\\DATA.P01"), platform::DosDriveNotReady);
    platform::DosDiskSpace space;
    platform::DosGetDiskSpace(1, &space);
    EXPECT_EQ(space.sectorsPerCluster, 0xFFFF);
    pc.disks.Insert('A', 1);
    pc.disks.Get('A').writeProtected = true;
    EXPECT_EQ(Create("A:\\NEW.TXT", "x"), platform::DosWriteProtected);
    EXPECT_EQ(platform::DosDelete("A:\\FILES.EXE"), platform::DosWriteProtected);
}

TEST_F(SimDisksTest, FreeSpaceShrinksAndAFullDiskWritesWhatFits) {
    pc.disks.SetFreeBytes('C', 1000);
    platform::DosDiskSpace space;
    platform::DosGetDiskSpace(3, &space);
    EXPECT_EQ(uint32_t(space.sectorsPerCluster) * space.bytesPerSector * space.freeClusters, 512u);
    uint16_t handle = 0;
    ASSERT_EQ(platform::DosCreate("C:\\BIG.DAT", 0, &handle), 0);
    const std::string data(1500, 'x');
    uint16_t done = 0;
    EXPECT_EQ(platform::DosWrite(handle, data.data(), 1500, &done), 0);
    EXPECT_EQ(done, 1000) << "DOS reports a full disk through the count";
    EXPECT_EQ(platform::DosClose(handle), 0);
    EXPECT_EQ(std::filesystem::file_size(root / "c" / "BIG.DAT"), 1000u);
    EXPECT_EQ(platform::DosDelete("C:\\BIG.DAT"), 0);
    EXPECT_EQ(pc.disks.Get('C').freeBytes, 1000);
    platform::DosGetDiskSpace(17, &space);
    EXPECT_EQ(space.sectorsPerCluster, 0xFFFF) << "a drive that does not exist";
}

TEST_F(SimDisksTest, TheErrorInjectorFailsTheNthMatchingOperation) {
    pc.disks.faults.push_back({"create", "REPORT", 2, platform::DosAccessDenied});
    EXPECT_EQ(Create("C:\\REPORT.1", "a"), 0);
    EXPECT_EQ(Create("C:\\OTHER", "a"), 0);
    EXPECT_EQ(Create("C:\\REPORT.2", "a"), platform::DosAccessDenied);
    EXPECT_EQ(Create("C:\\REPORT.3", "a"), 0);
    pc.disks.faults = {{"", "", 0, 29}};
    EXPECT_EQ(Attr("C:\\OTHER"), 29) << "every operation";
}

TEST_F(SimDisksTest, ReadsWritesRenamesAndTimes) {
    ASSERT_EQ(Create("C:\\A.TXT", "hello"), 0);
    EXPECT_EQ(platform::DosRename("C:\\A.TXT", "C:\\B.TXT"), 0);
    EXPECT_EQ(platform::DosRename("C:\\B.TXT", "A:\\B.TXT"), platform::DosNotSameDevice);
    ASSERT_EQ(Create("C:\\C.TXT", "x"), 0);
    EXPECT_EQ(platform::DosRename("C:\\B.TXT", "C:\\C.TXT"), platform::DosAccessDenied);
    uint16_t handle = 0;
    ASSERT_EQ(platform::DosOpen("C:\\B.TXT", platform::OpenRead, &handle), 0);
    char buffer[16] = {};
    uint16_t done = 0;
    EXPECT_EQ(platform::DosRead(handle, buffer, sizeof buffer, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "hello");
    EXPECT_EQ(platform::DosWrite(handle, "x", 1, &done), platform::DosAccessDenied);
    const uint16_t time = (13 << 11) | (45 << 5) | 10;
    const uint16_t date = ((1994 - 1980) << 9) | (6 << 5) | 21;
    EXPECT_EQ(platform::DosSetFileTime(handle, time, date), 0);
    EXPECT_EQ(platform::DosClose(handle), 0);
    EXPECT_EQ(platform::DosClose(handle), platform::DosInvalidHandle);
    platform::DosFindData found;
    ASSERT_EQ(platform::DosFindFirst("C:\\B.*", 0, &found), 0);
    EXPECT_EQ(found.time, time);
    EXPECT_EQ(found.date, date);
    EXPECT_EQ(found.size, 5u);
}

TEST_F(SimDisksTest, EachDriveKeepsItsCurrentDirectory) {
    ASSERT_EQ(platform::DosMakeDirectory("C:\\WORK"), 0);
    ASSERT_EQ(platform::DosChangeDirectory("C:\\WORK"), 0);
    platform::DosSelectDrive(1);
    EXPECT_EQ(platform::DosCurrentDrive(), 1);
    platform::DosSelectDrive(20);
    EXPECT_EQ(platform::DosCurrentDrive(), 1) << "an unknown drive leaves the current one";
    char cwd[64];
    ASSERT_EQ(platform::DosGetCurrentDirectory(3, cwd), 0);
    EXPECT_STREQ(cwd, "WORK");
    ASSERT_EQ(Create("C:NOTE.TXT", "n"), 0);
    EXPECT_TRUE(std::filesystem::exists(root / "c" / "WORK" / "NOTE.TXT"));
}

TEST_F(SimDisksTest, EnvironmentAndProgramName) {
    pc.environment["COMSPEC"] = "C:\\COMMAND.COM";
    char value[80];
    EXPECT_TRUE(platform::DosGetEnvironment("COMSPEC", value, sizeof value));
    EXPECT_STREQ(value, "C:\\COMMAND.COM");
    EXPECT_FALSE(platform::DosGetEnvironment("PATH", value, sizeof value));
    EXPECT_TRUE(platform::DosGetProgramName(value, sizeof value));
    pc.version = {2, 11, 0};
    EXPECT_FALSE(platform::DosGetProgramName(value, sizeof value));
}

}  // namespace

TEST(DosDeviceNamesTest, TheDevicesWhateverTheCaseAndExtensionAndNothingElse) {
    const struct {
        const char* name;
        bool device;
    } cases[] = {
        {"CON", true},       {"con.cfg", true},    {"Aux.Dat", true}, {"PRN", true},
        {"NUL.", true},      {"COM1", true},       {"com9.x", true},  {"LPT5.TXT", true},
        {"CLOCK$", true},    {"clock$.sys", true}, {"COM0", false},   {"COM10", false},
        {"LPT", false},      {"CONX.TXT", false},  {"CO.N", false},   {"NULL", false},
        {"AUXI.DAT", false}, {"", false},          {"CLOCK", false},  {"XCON", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_devices::IsDeviceName(c.name), c.device) << c.name;
    }
    EXPECT_TRUE(dos_devices::HasDeviceName("DOC\\AUX\\A.TXT"));
    EXPECT_TRUE(dos_devices::HasDeviceName("DOC/nul"));
    EXPECT_TRUE(dos_devices::HasDeviceName("COM1.X\\A.TXT"));
    EXPECT_FALSE(dos_devices::HasDeviceName("DOC\\AUXI\\CONX"));
    EXPECT_FALSE(dos_devices::HasDeviceName(""));
}

// A device's name names the device in every call, whatever the directory, the extension and the
// host's files: opened or created it is the device, and no file of its name is ever made,
// found, changed or removed.
TEST_F(SimDisksTest, DeviceNamesNameTheDeviceInEveryCall) {
    namespace fs = std::filesystem;
    ASSERT_EQ(platform::DosMakeDirectory("C:\\DIR"), 0);
    fs::create_directories(root / "c" / "con");  // host entries DOS can never see
    WriteFile(root / "c" / "DIR" / "nul.txt", "host");
    WriteFile(root / "c" / "DIR" / "KEEP.TXT", "keep");
    for (const char* path : {"C:\\CON", "C:\\DIR\\aux.dat", "C:\\DIR\\NUL.TXT", "C:\\LPT9.TXT",
                             "C:\\DIR\\CLOCK$", "C:\\PRN"}) {
        uint16_t attributes = 0;
        EXPECT_EQ(platform::DosGetFileAttributes(path, &attributes), platform::DosFileNotFound)
            << path;
        EXPECT_EQ(platform::DosSetFileAttributes(path, 0), platform::DosFileNotFound) << path;
        EXPECT_EQ(platform::DosDelete(path), platform::DosFileNotFound) << path;
        EXPECT_EQ(platform::DosRename(path, "C:\\DIR\\NEW.TXT"), platform::DosFileNotFound) << path;
        EXPECT_EQ(platform::DosRename("C:\\DIR\\KEEP.TXT", path), platform::DosFileNotFound)
            << path;
        EXPECT_EQ(platform::DosMakeDirectory(path), platform::DosAccessDenied) << path;
        EXPECT_EQ(platform::DosChangeDirectory(path), platform::DosPathNotFound) << path;
        platform::DosFindData found;
        ASSERT_EQ(platform::DosFindFirst(path, 0, &found), 0) << path;
        EXPECT_EQ(found.attributes, 0x40) << path;
        EXPECT_EQ(found.size, 0u) << path;
        const std::string name = std::string(path).substr(std::string(path).rfind('\\') + 1);
        EXPECT_TRUE(strcasecmp(found.name, name.substr(0, name.find('.')).c_str()) == 0)
            << path << " found as " << found.name;
    }
    platform::DosFindData found;
    EXPECT_EQ(platform::DosFindFirst("C:\\NONE\\NUL", 0, &found), platform::DosPathNotFound)
        << "IF EXIST DIR\\NUL: the device is found only in a directory that exists";
    EXPECT_EQ(platform::DosFindFirst("C:\\CO*", platform::AttrDirectory, &found),
              platform::DosNoMoreFiles)
        << "a host entry of a device's name is not listed";
    EXPECT_EQ(platform::DosFindFirst("C:\\DIR\\N*.*", 0, &found), platform::DosNoMoreFiles);
    EXPECT_EQ(ReadFile(root / "c" / "DIR" / "nul.txt"), "host");
    EXPECT_EQ(ReadFile(root / "c" / "DIR" / "KEEP.TXT"), "keep");
}

// NUL, PRN and every other device but the console swallow what is written and read as empty;
// CON writes the screen and reads a line from the keyboard, echoed, with its CR LF, handed
// out over as many reads as it takes.
TEST_F(SimDisksTest, TheConsoleReadsTheKeyboardAndWritesTheScreenWhileOtherDevicesSwallow) {
    ASSERT_EQ(platform::DosMakeDirectory("C:\\DIR"), 0);
    for (const char* path : {"C:\\DIR\\aux.dat", "C:\\NUL", "C:\\LPT9.TXT", "C:\\PRN.LOG"}) {
        EXPECT_EQ(Create(path, "lost"), 0) << path;
        uint16_t handle = 0;
        ASSERT_EQ(platform::DosOpen(path, platform::OpenRead, &handle), 0) << path;
        char buffer[8];
        uint16_t done = 99;
        EXPECT_EQ(platform::DosRead(handle, buffer, sizeof buffer, &done), 0);
        EXPECT_EQ(done, 0) << path;
        EXPECT_EQ(platform::DosSetFileTime(handle, 0, 0x21), 0) << path;
        EXPECT_EQ(platform::DosClose(handle), 0);
    }
    EXPECT_EQ(std::string(80, ' '), Row(1)) << "nothing reached the screen";
    EXPECT_TRUE(std::filesystem::is_empty(root / "c" / "DIR"));

    pc.Keys("'ab' BkSp 'cd' Enter");
    uint16_t handle = 0;
    ASSERT_EQ(platform::DosOpen("C:\\DIR\\CON.CFG", platform::OpenReadWrite, &handle), 0);
    uint16_t done = 0;
    ASSERT_EQ(platform::DosWrite(handle, "Name? ", 6, &done), 0);
    EXPECT_EQ(done, 6);
    char buffer[3];
    std::string line;
    int reads = 0;
    for (; line.empty() || line.back() != '\n'; ++reads) {
        ASSERT_EQ(platform::DosRead(handle, buffer, sizeof buffer, &done), 0);
        line.append(buffer, done);
    }
    EXPECT_EQ(line, "acd\r\n");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Row(1), "Name? acd" + std::string(71, ' '));
    EXPECT_EQ(platform::DosClose(handle), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "DIR" / "CON.CFG"));
}

// On FAT a directory takes a cluster of the free space: the drive's own, or the one DOS reports
// for it; a disk without a free cluster makes no directory.
TEST_F(SimDisksTest, ADirectoryTakesAClusterOfTheFreeSpace) {
    const struct {
        int64_t free;
        int64_t clusterBytes;
        uint16_t error;
        int64_t left;
    } cases[] = {
        {10000, 0, 0, 10000 - 512},
        {32 * 1024 * 1024, 0, 0, 32 * 1024 * 1024 - 1024},
        {100000, 8192, 0, 100000 - 8192},
        {8192, 8192, 0, 0},
        {8191, 8192, platform::DosAccessDenied, 8191},
        {511, 0, platform::DosAccessDenied, 511},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root / "c" / "NEW");
        pc.disks.Get('C').clusterBytes = c.clusterBytes;
        pc.disks.SetFreeBytes('C', c.free);
        EXPECT_EQ(platform::DosMakeDirectory("C:\\NEW"), c.error)
            << c.free << " " << c.clusterBytes;
        EXPECT_EQ(pc.disks.Get('C').freeBytes, c.left) << c.free << " " << c.clusterBytes;
        EXPECT_EQ(std::filesystem::exists(root / "c" / "NEW"), c.error == 0);
        // A drive without a cluster of its own reports one that follows its free space.
        if (c.error == 0 && c.clusterBytes != 0) {
            EXPECT_EQ(platform::DosRemoveDirectory("C:\\NEW"), 0);
            EXPECT_EQ(pc.disks.Get('C').freeBytes, c.free) << "the cluster given back";
        }
    }
}

// The diskettes' folders and the folder a program was given as its own are the author's: every
// call that would change them is refused as on a write-protected diskette, and they stay as
// they were; reading them goes on.
TEST_F(SimDisksTest, TheDiskettesAndTheProgramsFolderAreNeverChanged) {
    namespace fs = std::filesystem;
    WriteFile(root / "c" / "DOWNLOAD" / "INSTALL.EXE", "program");
    fs::create_directories(root / "c" / "DOWNLOAD" / "EMPTY");
    fs::create_directories(root / "disk1" / "EMPTY");
    pc.disks.Protect(root / "c" / "DOWNLOAD");
    const auto before = [&](const fs::path& folder) {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            listing +=
                entry.path().string() + " " +
                std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count()) +
                (entry.is_regular_file() ? " " + ReadFile(entry.path()) : "") + "\n";
        }
        return listing;
    };
    const std::string disk1 = before(root / "disk1");
    const std::string download = before(root / "c" / "DOWNLOAD");
    for (const char* folder : {"A:\\", "C:\\DOWNLOAD\\"}) {
        const std::string file =
            std::string(folder) + (folder[0] == 'A' ? "FILES.EXE" : "INSTALL.EXE");
        const std::string fresh = std::string(folder) + "NEW.TXT";
        uint16_t handle = 0;
        EXPECT_EQ(platform::DosCreate(fresh.c_str(), 0, &handle), platform::DosWriteProtected);
        EXPECT_EQ(platform::DosCreate(file.c_str(), 0, &handle), platform::DosWriteProtected);
        EXPECT_EQ(platform::DosOpen(file.c_str(), platform::OpenWrite, &handle),
                  platform::DosWriteProtected);
        EXPECT_EQ(platform::DosDelete(file.c_str()), platform::DosWriteProtected);
        EXPECT_EQ(platform::DosRename(file.c_str(), fresh.c_str()), platform::DosWriteProtected);
        EXPECT_EQ(platform::DosSetFileAttributes(file.c_str(), platform::AttrReadOnly),
                  platform::DosWriteProtected);
        EXPECT_EQ(platform::DosMakeDirectory((std::string(folder) + "SUB").c_str()),
                  platform::DosWriteProtected);
        EXPECT_EQ(platform::DosRemoveDirectory((std::string(folder) + "EMPTY").c_str()),
                  platform::DosWriteProtected);
        ASSERT_EQ(platform::DosOpen(file.c_str(), platform::OpenRead, &handle), 0) << file;
        EXPECT_EQ(platform::DosSetFileTime(handle, 0, 0x21), platform::DosWriteProtected);
        EXPECT_EQ(platform::DosClose(handle), 0);
    }
    EXPECT_EQ(Create("C:\\DOWNLOAD.TXT", "beside"), 0) << "the rest of the drive is the user's";
    EXPECT_EQ(platform::DosRename("C:\\DOWNLOAD.TXT", "C:\\DOWNLOAD\\IN.TXT"),
              platform::DosWriteProtected);
    EXPECT_EQ(before(root / "disk1"), disk1);
    EXPECT_EQ(before(root / "c" / "DOWNLOAD"), download);
}
