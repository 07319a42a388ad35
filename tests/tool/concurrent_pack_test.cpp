// Packing on many cores makes the very bytes packing on one makes, whichever ways a folder is
// packed: in one stream with the files' filters chosen, and in the layouts of version 2, where
// each file keeps the method its folder calls for.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive_stub.h"
#include "pack/archive_packer.h"

namespace fs = std::filesystem;

namespace {

// Words in a varying order: text that packs, and whose files resemble each other.
std::string Text(size_t size, unsigned seed) {
    static const char* const words[] = {"archive ", "folder ", "diskette ", "install ",
                                        "program ", "window ", "stream ",   "\r\n"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += words[random() % 8];
    }
    text.resize(size);
    return text;
}

std::string Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, 0);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// The methods of the archive's files, one letter each: s solid, l alone, - stored.
std::string Methods(const std::vector<unsigned char>& archive) {
    size_t at = 64;
    archive::ArchiveHeader header;
    std::memcpy(&header, archive.data() + at, sizeof header);
    at += sizeof header;
    std::string methods;
    for (int i = 0; i < header.fileCount; ++i) {
        archive::FileHeader file;
        std::memcpy(&file, archive.data() + at, sizeof file);
        at += sizeof file + file.packedSize;
        methods += file.method == archive::MethodSolid  ? 's'
                   : file.method == archive::MethodLzma ? 'l'
                                                        : '-';
    }
    return methods;
}

}  // namespace

TEST(ConcurrentPackTest, ManyCoresMakeTheBytesOfOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files;
        const char* methods;
    };
    const Case cases[] = {
        {"most files under the window: solid only, noise stored",
         {{"A.TXT", Text(9000, 1)},
          {"B.TXT", Text(12000, 2)},
          {"DOC/C.TXT", Text(3000, 3)},
          {"DOC/D.TXT", Text(20000, 4)},
          {"NOISE.BIN", Noise(50000, 5)}},
         "ssss-"},
        {"large files: both ways, the smaller kept",
         {{"BIG1.TXT", Text(80000, 6)}, {"BIG2.TXT", Text(90000, 7)}, {"SMALL.TXT", Text(500, 8)}},
         "sss"},
        {"one file: alone", {{"ONLY.TXT", Text(40000, 9)}, {"EMPTY.TXT", ""}}, "-l"},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("concurrent_pack_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        fs::remove_all(folder);
        for (const auto& [name, bytes] : c.files) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary) << bytes;
        }
        uint64_t size = 0;
        EXPECT_TRUE(PackFolder(folder, ArchiveStub(), &size, 1) ==
                    PackFolder(folder, ArchiveStub(), &size, 8))
            << c.what;
        const std::vector<unsigned char> one = PackFolder(folder, ArchiveStub(), &size, 1, 2);
        const std::vector<unsigned char> many = PackFolder(folder, ArchiveStub(), &size, 8, 2);
        EXPECT_TRUE(one == many) << c.what;
        EXPECT_EQ(Methods(one), c.methods) << c.what;
    }
    fs::remove_all(folder);
}
