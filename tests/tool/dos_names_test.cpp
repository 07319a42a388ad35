// One rule for DOS names: what check takes as a file name is what pack stores in an archive, in
// the capitals DOS gives it (code page 437's table, so accented letters too).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive_stub.h"
#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "pack/archive_packer.h"
#include "product/dos_names.h"

namespace fs = std::filesystem;

namespace {

// The name the archive stores for a folder holding one file of that host name; empty when pack
// refuses it.
std::string PackedName(const std::string& hostName) {
    const fs::path folder = fs::temp_directory_path() / ("dos_names_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / hostName) << "text";
    std::string stored;
    try {
        uint64_t size = 0;
        // Version 2, whose header lies in the open.
        const std::vector<unsigned char> archive = PackFolder(folder, ArchiveStub(), &size, 0, 2);
        archive::FileHeader header;
        std::memcpy(&header, archive.data() + 64 + sizeof(archive::ArchiveHeader), sizeof header);
        stored = header.name;
    } catch (const std::runtime_error&) {
    }
    fs::remove_all(folder);
    return stored;
}

TEST(DosNamesTest, PackStoresWhatCheckTakesInTheCapitalsDosGives) {
    struct Case {
        const char* host;    // UTF-8
        const char* stored;  // code page 437 as UTF-8; empty: refused by both
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT"},
        {"Setup.Bat", "SETUP.BAT"},
        {"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT"},  // é becomes É
        {"\xC3\xBC"
         "ber.doc",
         "\xC3\x9C"
         "BER.DOC"},  // ü becomes Ü
        {"toolongname.txt", ""},
        {"a+b.txt", ""},
        {"con.cfg", ""},
        {"notes.text", ""},
        {"\xE2\x82\xAC.txt", ""},  // the euro sign is not in code page 437
        {"\xC3g.txt", ""},         // no UTF-8: a Latin-1 name, say, read as UTF-8
    };
    for (const Case& c : cases) {
        const std::string packed = PackedName(c.host);
        EXPECT_EQ(packed, c.stored[0] ? hosttext::Utf8ToCp437(c.stored) : "") << c.host;
        bool checkTakes = false;
        try {
            size_t at = 0;
            checkTakes =
                DosNameProblem(hosttext::UpperDos(hosttext::Utf8ToCp437(c.host)), at).empty();
        } catch (const std::invalid_argument&) {
        }
        EXPECT_EQ(checkTakes, !packed.empty()) << c.host << ": check and pack differ";
    }
}

}  // namespace
