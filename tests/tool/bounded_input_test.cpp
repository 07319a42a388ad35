// Input that is large or lies about its sizes: the work and memory stay in proportion to what is
// really there.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive_stub.h"
#include "common/file_bytes.h"
#include "pack/archive_packer.h"
#include "platform/sim/sim_script.h"

namespace fs = std::filesystem;

namespace {

TEST(BoundedInputTest, ATypedTextKeepsOneShortTokenPerCharacter) {
    const std::string text(1000000, 'x');
    const std::vector<sim::ScriptToken> tokens = sim::ParseScript("'" + text + "' Enter");
    ASSERT_EQ(tokens.size(), text.size() + 1);
    size_t kept = 0;
    for (const sim::ScriptToken& token : tokens) {
        kept += token.text.size();
    }
    EXPECT_LE(kept, 8 * text.size()) << "each character's token names that character alone";
    EXPECT_EQ(tokens[0].text, "'x'");
    EXPECT_EQ(sim::ParseScript("~'a''b'")[1].text, "~''''");
}

// The stand-in for the DOS program with the payload behind it.
void Append(std::vector<unsigned char>& out, const void* bytes, size_t count) {
    const size_t at = out.size();
    out.resize(at + count);
    std::memcpy(out.data() + at, bytes, count);
}

std::vector<unsigned char> Archive(const std::vector<archive::FileHeader>& files,
                                   size_t bytesBehind) {
    std::vector<unsigned char> out = ArchiveStub();
    archive::ArchiveHeader header{};
    std::memcpy(header.signature, archive::Signature, sizeof header.signature);
    header.version = 2;
    header.literalContextBits = 3;
    header.positionBits = 2;
    header.dictionarySize = archive::MaxDictionarySize;
    header.fileCount = static_cast<uint16_t>(files.size());
    Append(out, &header, sizeof header);
    for (const archive::FileHeader& file : files) {
        Append(out, &file, sizeof file);
    }
    out.resize(out.size() + bytesBehind, 0);
    return out;
}

archive::FileHeader File(const char* name, uint8_t method, uint32_t size, uint32_t packed) {
    archive::FileHeader file{};
    std::strcpy(file.name, name);
    file.method = method;
    file.size = size;
    file.packedSize = packed;
    return file;
}

TEST(BoundedInputTest, PackListsAndTestsArchivesByTheirRealSizes) {
    const fs::path path = fs::temp_directory_path() / ("bounded_" + std::to_string(getpid()));
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int code;  // -1: refused as damaged
    };
    const Case cases[] = {
        // 12 KB that claim 4 GB of packed bytes: refused before anything of that size is made.
        {"a packed size past the file",
         Archive({File("BIG.DAT", archive::MethodLzma, 100, 0xFFFFFFFF)}, 12000), -1},
        {"an empty file, as pack makes one",
         Archive({File("EMPTY.TXT", archive::MethodStored, 0, 0)}, 0), 0},
        {"a file header cut short", Archive({}, 0), 0},
    };
    for (const Case& c : cases) {
        WriteBinaryFile(path.string(), c.bytes.data(), c.bytes.size());
        for (const bool test : {false, true}) {
            if (c.code < 0) {
                EXPECT_THROW(ListArchive(path.string(), test), DamagedArchive) << c.what;
            } else {
                EXPECT_EQ(ListArchive(path.string(), test), c.code) << c.what;
            }
        }
    }
    std::vector<unsigned char> cut = Archive({File("A.TXT", archive::MethodStored, 4, 4)}, 4);
    cut.resize(cut.size() - 50);
    WriteBinaryFile(path.string(), cut.data(), cut.size());
    EXPECT_THROW(ListArchive(path.string(), false), DamagedArchive);
    fs::remove(path);
}

TEST(BoundedInputTest, PackRefusesAFileOf2GBByItsSizeWithoutReadingIt) {
    const fs::path folder = fs::temp_directory_path() / ("bounded_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // 2 GB of which nothing is on the disk: a file with a hole.
    std::ofstream(folder / "HUGE.DAT").close();
    fs::resize_file(folder / "HUGE.DAT", uintmax_t{1} << 31);
    uint64_t unpacked = 0;
    try {
        PackFolder(folder, ArchiveStub(), &unpacked);
        ADD_FAILURE() << "packed";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  (folder / "HUGE.DAT").string() +
                      " is 2147483648 bytes: DOS keeps no file of 2 GB (2147483648 bytes) or "
                      "more on its disks; ship it as files below that size");
    }
    fs::remove_all(folder);
}

}  // namespace
