// Archives on the host hold to the archive program's rules: pack makes none that it refuses,
// pack --test refuses what it refuses, and check tests an archive made before as it would.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "archive/archive_format.h"
#include "archive_stub.h"
#include "common/file_bytes.h"
#include "layout/checked_product.h"
#include "pack/archive_packer.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("archive_sources_" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const fs::path& name, const std::string& text) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
    fs::path path;
};

// An archive of version 2 (whose headers lie in the open) of two files, README.TXT and
// DOC\MANUAL.TXT, and where its first file header is.
std::vector<unsigned char> TwoFiles(const Folder& folder, size_t* firstHeader) {
    folder.Write("files/README.TXT", std::string(3000, 'r'));
    folder.Write("files/DOC/MANUAL.TXT", "The manual.\r\n");
    uint64_t unpacked = 0;
    std::vector<unsigned char> archive =
        PackFolder(folder.path / "files", ArchiveStub(), &unpacked, 0, 2);
    fs::remove_all(folder.path / "files");
    *firstHeader = ArchiveStub().size() + sizeof(archive::ArchiveHeader);
    return archive;
}

TEST(ArchiveSources, PackRefusesTwoHostNamesThatAreOneOnDos) {
    const struct {
        std::vector<const char*> files;
        const char* message;  // empty: packed
    } cases[] = {
        {{"a.txt", "A.TXT"}, "are one name on DOS, A.TXT"},
        {{"doc/ONE.TXT", "DOC/TWO.TXT"}, "are one name on DOS, DOC"},
        {{"MANUAL", "manual/ONE.TXT"}, "are one name on DOS, MANUAL"},
        {{"DOC/ONE.TXT", "DOC/TWO.TXT", "one.txt"}, ""},
    };
    for (const auto& c : cases) {
        Folder folder;
        for (const char* file : c.files) {
            folder.Write(fs::path("files") / file, "x");
        }
        uint64_t unpacked = 0;
        std::string message;
        try {
            (void)PackFolder(folder.path / "files", ArchiveStub(), &unpacked);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        EXPECT_EQ(c.message[0] == 0, message.empty()) << c.files[0] << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.files[0] << ": " << message;
    }
}

TEST(ArchiveSources, PackTestRefusesTheNamesOfDosDevicesAsTheArchiveProgramDoes) {
    const struct {
        const char* name;
        const char* directory;
        const char* shown;
    } cases[] = {
        {"CON", "", "file 1 is named CON, a DOS device"},
        {"A.TXT", "NUL", "file 1 is named NUL\\A.TXT, a DOS device"},
        {"CLOCK$", "", "file 1 is named CLOCK$, a DOS device"},
    };
    Folder folder;
    size_t header = 0;
    const std::vector<unsigned char> good = TwoFiles(folder, &header);
    const fs::path path = folder.path / "DEV.EXE";
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = good;
        archive::FileHeader file;
        std::memcpy(&file, bytes.data() + header, sizeof file);
        std::memset(file.name, 0, sizeof file.name);
        std::memset(file.directory, 0, sizeof file.directory);
        std::strcpy(file.name, c.name);
        std::strcpy(file.directory, c.directory);
        std::memcpy(bytes.data() + header, &file, sizeof file);
        WriteBinaryFile(path.string(), bytes.data(), bytes.size());
        for (const bool test : {false, true}) {
            try {
                (void)ListArchive(path.string(), test);
                ADD_FAILURE() << c.name << " is listed";
            } catch (const DamagedArchive& damage) {
                EXPECT_NE(std::string(damage.what()).find(c.shown), std::string::npos)
                    << damage.what();
            }
        }
    }
}

// An archive entry's source that is an archive of ours: check tests it whole, and reports its
// damage at the source, as every PC would meet it.
TEST(ArchiveSources, CheckTestsAnArchiveMadeBeforeAsTheArchiveProgramWould) {
    Folder folder;
    size_t header = 0;
    const std::vector<unsigned char> good = TwoFiles(folder, &header);
    WriteBinaryFile((folder.path / "GOOD.EXE").string(), good.data(), good.size());
    std::vector<unsigned char> cut(good.begin(), good.end() - 5);
    WriteBinaryFile((folder.path / "CUT.EXE").string(), cut.data(), cut.size());
    std::vector<unsigned char> crc = good;
    crc[header + offsetof(archive::FileHeader, crc)] ^= 1;
    WriteBinaryFile((folder.path / "CRC.EXE").string(), crc.data(), crc.size());
    std::vector<unsigned char> device = good;
    std::memcpy(device.data() + header + offsetof(archive::FileHeader, directory), "AUX", 4);
    WriteBinaryFile((folder.path / "DEVICE.EXE").string(), device.data(), device.size());

    const struct {
        const char* source;
        const char* expected;  // after the file's path, at line 6 column 10; empty: no problem
    } cases[] = {
        {"GOOD.EXE", ""},
        {"CUT.EXE",
         "CUT.EXE is not an intact archive: it ends early: on every PC the archive "
         "program stops there as damaged"},
        {"CRC.EXE", "CRC.EXE: file 1, DOC\\MANUAL.TXT, does not unpack to its size and CRC-32"},
        {"DEVICE.EXE", "DEVICE.EXE: file 1 is named AUX\\MANUAL.TXT, a DOS device"},
    };
    for (const auto& c : cases) {
        const fs::path product = folder.path / "p.toml";
        std::ofstream(product) << "[product]\ntitle = \"P\"\ndirectory = 'C:\\P'\n[[file]]\n"
                                  "name = \"GAME.EXE\"\nsource = \""
                               << c.source << "\"\nkind = \"archive\"\n";
        Product read;
        DisketteLayout layout;
        const PackedArchives archives;
        EXPECT_EQ(ReadCheckedProduct(product.string(), 60000, archives, read, layout),
                  c.expected[0] == 0)
            << c.source;
        std::string all;
        for (const Diagnostic& diagnostic : read.diagnostics) {
            all += FormatDiagnostic("p.toml", diagnostic) + "\n";
        }
        if (c.expected[0] == 0) {
            EXPECT_EQ(all, "") << c.source;
        } else {
            EXPECT_NE(all.find("p.toml:6:10: " + (folder.path / c.expected).string()),
                      std::string::npos)
                << c.source << ":\n"
                << all;
        }
    }
}

}  // namespace
