// The diskettes of a product: table order, each filled, large files split with a descriptor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "layout/diskette_layout.h"
#include "product/product_check.h"
#include "util/number_text.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder with source files of chosen sizes. A test creates its files
// first, then has Read parse and check a product that names them, and passes the result to
// LayOutDiskettes. The folder is removed after each test.
class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("layout_test_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    void File(const std::string& name, size_t size) {
        std::ofstream(folder_ / name, std::ios::binary) << std::string(size, 'x');
    }
    // The text passed in follows the label line, so a key at its start still belongs to
    // [diskettes]; a [[file]] header ends that table. The path of p.toml only tells where the
    // sources lie, as the file itself is not written.
    Product Read(const std::string& files) {
        Product product = ParseProduct(
            "[product]\ntitle = \"P\"\ndirectory = 'C:\\P'\n[diskettes]\nformat = \"720K\"\n"
            "label = \"P\"\n" +
                files,
            (folder_ / "p.toml").string());
        CheckProduct(product);
        return product;
    }
    static std::string Names(const Diskette& diskette) {
        std::string names;
        for (const LaidFile& file : diskette.files) {
            names += (names.empty() ? "" : " ") + file.name;
        }
        return names;
    }
    fs::path folder_;
};

TEST_F(Layout, AFileTooBigForTheRoomLeftIsSplitSoThatEveryDisketteIsFull) {
    File("A.EXE", 100000);
    File("BIG.DAT", 1000000);
    File("LAST.TXT", 10);
    Product product = Read(
        "[[file]]\nname = \"A.EXE\"\n[[file]]\nname = \"BIG.DAT\"\nkind = \"archive\"\n"
        "[[file]]\nname = \"LAST.TXT\"\n");
    // The second argument is the size of INSTALL.EXE, which takes the first place on diskette 1:
    // 60,000 bytes fill 59 clusters of 1 KB, or 60,416 bytes.
    const DisketteLayout layout = LayOutDiskettes(product, 60000);
    ASSERT_FALSE(HasErrors(product));
    ASSERT_EQ(layout.diskettes.size(), 2u);
    EXPECT_EQ(Names(layout.diskettes[0]), "INSTALL.EXE A.EXE BIG.SI BIG.P01");
    EXPECT_EQ(Names(layout.diskettes[1]), "BIG.P02 LAST.TXT");
    EXPECT_EQ(layout.diskettes[0].usedBytes, 730112);  // 720K holds 730,112 bytes
    // 60,416 + 100,352 + 1,024 bytes in whole clusters of 1 KB leave 568,320 for the part.
    EXPECT_EQ(layout.diskettes[0].files[3].size, 568320);
    // The second part begins in the source where the first one stops, so the two together cover
    // all 1,000,000 bytes.
    EXPECT_EQ(layout.diskettes[1].files[0].offset, 568320);
    EXPECT_EQ(layout.diskettes[1].files[0].size, 1000000 - 568320);
    // The descriptor stands for the archive in the installer's table; neither the parts nor
    // INSTALL.EXE are entries.
    EXPECT_EQ(layout.entryNames, (std::vector<std::string>{"A.EXE", "BIG.SI", "LAST.TXT"}));
    const std::string& descriptor = layout.diskettes[0].files[2].content;
    EXPECT_EQ(descriptor.substr(0, 50), "Brisgow Software MULTIVOL Utility V1.00\r\nBIG.DAT\r\n");
    EXPECT_NE(descriptor.find("\r\n2\r\nBIG.P01\r\nBIG.P02\r\n"), std::string::npos);
    // The peak, in whole clusters of 8 KB, comes while the first part is appended: A.EXE
    // 106,496, the descriptor 8,192, the parts 573,440 and 434,176, and the joined file as
    // large as the first part, 573,440. The archive is erased before LAST.TXT comes.
    EXPECT_EQ(layout.spaceNeeded, 1695744);
    const InstallDefinition d = LaidOutDefinition(product, layout);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.File(2).FileName.chars),
                          d.File(2).FileName.Length()),
              "BIG.SI");
    // The field is eight characters wide and the number stands at its right, so seven digits have
    // one blank before them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.SpaceNeeded.chars), 8), " 1695744");
}

TEST_F(Layout, AnExecutedProgramStartsTheNextDisketteAndMustFitOnOne) {
    File("A.DAT", 600000);
    File("RUN.EXE", 100000);
    File("HUGE.EXE", 800000);
    Product product = Read(
        "space_needed = 5\n"  // a key of [diskettes]: reported, not laid out
        "[[file]]\nname = \"A.DAT\"\n[[file]]\nname = \"RUN.EXE\"\nkind = \"execute\"\n");
    EXPECT_TRUE(HasErrors(product));
    product = Read(
        "[[file]]\nname = \"A.DAT\"\n[[file]]\nname = \"RUN.EXE\"\nkind = \"execute\"\n"
        "[[file]]\nname = \"RUN.EXE\"\nkind = \"execute\"\n"
        "[[file]]\nname = \"HUGE.EXE\"\nkind = \"execute\"\n");
    // INSTALL.EXE and A.DAT take 60,416 + 600,064 bytes in whole clusters and leave 69,632, too
    // few for the 100,352 of RUN.EXE.
    const DisketteLayout layout = LayOutDiskettes(product, 60000);
    ASSERT_GE(layout.diskettes.size(), 2u);
    // RUN.EXE appears once here although the table names it twice and the diskette has room for
    // another.
    EXPECT_EQ(Names(layout.diskettes[1]), "RUN.EXE");
    bool tooBig = false;
    // Other diagnostics may stand beside this one, so all of them are searched.
    for (const Diagnostic& diagnostic : product.diagnostics) {
        tooBig = tooBig || diagnostic.message.find(
                               "\"HUGE.EXE\" (800000 bytes) does not fit "
                               "on a 720K diskette") != std::string::npos;
    }
    EXPECT_TRUE(tooBig);
}

TEST_F(Layout, AnAuthorsDescriptorTakesItsPartsWholeInTheirOrder) {
    File("HAND.P01", 400000);
    File("HAND.P02", 400000);
    std::ofstream(folder_ / "HAND.SI", std::ios::binary)
        << SplitDescriptor("HAND.DAT", 0, {"HAND.P01", "HAND.P02"});
    // Only the descriptor is an entry; the parts are found through the names inside it.
    Product product = Read("[[file]]\nname = \"HAND.SI\"\n");
    const DisketteLayout layout = LayOutDiskettes(product, 60000);
    ASSERT_FALSE(HasErrors(product));
    ASSERT_EQ(layout.diskettes.size(), 2u);
    // INSTALL.EXE, the descriptor and the first part take 60,416 + 1,024 + 400,384 bytes. The
    // remaining 268,288 cannot hold the second part, which moves on whole instead of being split
    // again.
    EXPECT_EQ(Names(layout.diskettes[0]), "INSTALL.EXE HAND.SI HAND.P01");
    EXPECT_EQ(Names(layout.diskettes[1]), "HAND.P02");
    EXPECT_EQ(layout.entryNames, (std::vector<std::string>{"HAND.SI"}));
}

TEST_F(Layout, ANeedBeyondEightDigitsIsStoredInHexadecimalUpToTheFieldsLimit) {
    // Files of 10 MB, sparse on the host: 12 need more than 99,999,999 bytes, 30 more than the
    // field holds at all.
    for (int count : {12, 30}) {
        std::string files;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "F" + std::to_string(i) + ".DAT";
            std::ofstream(folder_ / name).close();
            // Growing an empty file sets its size without writing the 10,000,000 bytes.
            fs::resize_file(folder_ / name, 10000000);
            files += "[[file]]\nname = \"" + name + "\"\n";
        }
        Product product = Read(files);
        const DisketteLayout layout = LayOutDiskettes(product, 60000);
        if (count == 12) {
            ASSERT_FALSE(HasErrors(product));
            ASSERT_GT(layout.spaceNeeded, 99999999);
            const InstallDefinition d = LaidOutDefinition(product, layout);
            // The dollar sign marks hexadecimal and leaves seven digits of the eight-character
            // field, so the largest value is $FFFFFFF, or 268,435,455. Twelve files need at least
            // 120,000,000 bytes and fit; thirty need at least 300,000,000 and do not.
            EXPECT_EQ(d.SpaceNeeded.chars[0], '$');
            EXPECT_EQ(TextToInt(d.SpaceNeeded), layout.spaceNeeded) << "as the installer reads it";
        } else {
            ASSERT_TRUE(HasErrors(product));
            EXPECT_NE(product.diagnostics.back().message.find(
                          "more than the installer's free space field holds (268435455)"),
                      std::string::npos)
                << product.diagnostics.back().message;
        }
    }
}

}  // namespace
