// The uninstaller that build adds: the files each entry leaves, the list behind its image, its
// block filled for the product, its entry last in the table and the layout block marked.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "archive_stub.h"
#include "common/file_bytes.h"
#include "layout/diskette_layout.h"
#include "layout/uninstaller.h"
#include "pack/archive_packer.h"
#include "product/marked_blocks.h"
#include "product/product_check.h"
#include "product/product_file.h"
#include "product/product_texts.h"
#include "product/split_descriptor.h"
#include "uninstall/uninstall_block.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder with one source of each sort: a plain file, a file split into two parts with
// its descriptor, a folder packed into an archive, and a program whose contents cannot be listed.
// It lives as long as the object, so a test must keep it until its last read of a source.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("uninstaller_" + std::to_string(getpid()))) {
        // Clears what an earlier process with the same id may have left. A folder that is not
        // there is no error.
        fs::remove_all(path);
        // Makes the subfolders too, since the streams in Write create files but no directories.
        fs::create_directories(path / "game" / "DATA");
        Write("PINBALL.EXE", "pinball");
        Write("TAB.SI", SplitDescriptor("TABLES.DAT", 0, {"TAB.P01", "TAB.P02"}));
        Write("TAB.P01", "first ");
        Write("TAB.P02", "second");
        Write("game/README.TXT", "Have fun.\r\n");
        Write("game/DATA/LEVEL1.DAT", "level one");
        uint64_t unpacked = 0;
        // Packs after both files below game are written. The archive itself goes one level up,
        // outside the folder it was made from.
        const std::vector<unsigned char> archive =
            PackFolder(path / "game", ArchiveStub(), &unpacked);
        WriteBinaryFile((path / "GAME.EXE").string(), archive.data(), archive.size());
        // Another program's archive: what it unpacks is not known.
        Write("OTHER.EXE", "MZ another archive program");
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    fs::path path;
};

uint32_t CrcOf(const std::string& text) {
    return Crc32(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Reads a product of six entries, with the given tables behind them. The path puts it in the
// folder where the sources lie, though no p.toml is written there. The second entry has an empty
// name: it installs nothing but keeps its number, so the entries after it show whether numbers
// follow the table or the files.
Product Read(const Folder& folder, const std::string& tables) {
    const std::string text =
        "[product]\ntitle = \"ACME PINBALL 2.0\"\ndirectory = 'C:\\PINBALL'\n"
        "[colours]\nmain = 0x17\nhighlight = 0x1E\n"
        "[[file]]\nname = \"pinball.exe\"\nsource = \"PINBALL.EXE\"\n"
        "[[file]]\nname = \"\"\n"
        "[[file]]\nname = \"TAB.SI\"\nsubdirectory = \"TABLES\"\n"
        "[[file]]\nname = \"GAME.EXE\"\nkind = \"archive\"\n"
        "[[file]]\nname = \"GAME.EXE\"\nkind = \"execute\"\n"
        "[[file]]\nname = \"OTHER.EXE\"\nkind = \"archive\"\n" +
        tables;
    Product product = ParseProduct(text, (folder.path / "p.toml").string());
    CheckProduct(product);
    for (const Diagnostic& diagnostic : product.diagnostics) {
        // Looks only at errors, after both the parser and CheckProduct have had their turn; a
        // warning does not fail.
        EXPECT_FALSE(diagnostic.error) << FormatDiagnostic("p.toml", diagnostic);
    }
    return product;
}

// UNINSTAL.EXE as it is built: a program whose data holds the block, empty, and the English
// texts block, then more code.
std::vector<unsigned char> BuiltUninstaller() {
    const UninstallBlock block = EmptyUninstallBlock();
    // Made at its whole size at once: GCC's Release build takes a vector grown in steps for a
    // write out of its bounds.
    std::vector<unsigned char> program(100 + sizeof block + sizeof EnglishUninstallBlock + 40,
                                       0xC3);
    // The filling comes first and the header goes over its first six bytes; the other way round
    // the MZ mark would be lost.
    std::fill_n(program.begin(), 100, 0x90);
    const unsigned char header[] = {'M', 'Z', 0, 0, 1, 0};
    std::copy(std::begin(header), std::end(header), program.begin());
    // The block lies at byte 100, and the tests read it back from there, so the two numbers have
    // to change together.
    std::memcpy(program.data() + 100, &block, sizeof block);
    std::memcpy(program.data() + 100 + sizeof block, &EnglishUninstallBlock,
                sizeof EnglishUninstallBlock);
    return program;
}

std::string Stored(const std::vector<unsigned char>& program, const char* name) {
    UninstallTexts texts;
    // Copies the block out of the program's bytes, since its offset need not be aligned for the
    // type. It then goes into a TextBlocks, where a field can be looked up by the name a product
    // file gives it.
    std::memcpy(&texts, program.data() + FindUninstallTexts(program, UninstallerName),
                sizeof texts);
    TextBlocks blocks;
    blocks.uninstall = texts;
    return AuthorText(*FindTextField(name), GetText(blocks, *FindTextField(name)));
}

TEST(Uninstaller, EachEntryLeavesTheFilesItInstallsAsTheInstallerLeavesThem) {
    Folder folder;
    const std::vector<ListedFile> files = InstalledFiles(Read(folder, ""));
    const struct {
        int entry;
        std::string content;
        std::string name;
    } expected[] = {
        {1, "pinball", "PINBALL.EXE"},         // in capitals, as DOS names it
        {3, "first second", "TABLES.DAT"},     // the joined file, not the descriptor
        {4, "Have fun.\r\n", "README.TXT"},    // what the archive unpacks, not the archive
        {4, "level one", "DATA\\LEVEL1.DAT"},  // below the entry's directory
    };
    // Four files from six entries: the empty one, the one that runs GAME.EXE and the archive of
    // another program add none. Entries count from 1, so TAB.SI is entry 3.
    ASSERT_EQ(files.size(), std::size(expected));
    for (const auto& want : expected) {
        // Looked up by name, so the order of the list is left open.
        const auto found = std::find_if(files.begin(), files.end(), [&](const ListedFile& file) {
            return file.name == want.name;
        });
        ASSERT_NE(found, files.end()) << want.name;
        EXPECT_EQ(found->entry, want.entry) << want.name;
        EXPECT_EQ(found->size, want.content.size()) << want.name;
        EXPECT_EQ(found->crc, CrcOf(want.content)) << want.name;
    }
}

TEST(Uninstaller, TheListIsItsSignatureCountAndRecordsLittleEndian) {
    // After the eight signature bytes comes the count in two bytes. A record is one byte for the
    // entry, two numbers of four bytes, the name's length and the name: 1 + 4 + 4 + 1 + 5 = 15 for
    // A.TXT and 13 for D\B. The names stand in literals of their own because A and D would be read
    // as further digits of the hex escape before them.
    EXPECT_EQ(UninstallList({{3, 0x01020304, 0xAABBCCDD, "A.TXT"}, {50, 0, 0, "D\\B"}}),
              std::string("UNILIST1\x02\x00"
                          "\x03\x04\x03\x02\x01\xDD\xCC\xBB\xAA\x05"
                          "A.TXT"
                          "\x32\x00\x00\x00\x00\x00\x00\x00\x00\x03"
                          "D\\B",
                          8 + 2 + 15 + 13));
    // The explicit length keeps the two zero bytes of the count, at which a plain literal would
    // end.
    EXPECT_EQ(UninstallList({}), std::string("UNILIST1\0\0", 10));
}

TEST(Uninstaller, BuildFillsItsBlockAndAppendsTheListAndItsEntryAndMarksTheLayout) {
    Folder folder;
    Product product = Read(folder, "[uninstall]\n");
    const std::vector<unsigned char> built = BuiltUninstaller();
    // Taken before the entry is added, so the list expected below does not hold the uninstaller
    // itself.
    const std::string list = UninstallList(InstalledFiles(product));
    AddUninstallerEntry(product, built, folder.path);
    ASSERT_EQ(product.files.size(), 7u);
    const ProductEntry& entry = product.files.back();
    EXPECT_EQ(entry.name, "UNINSTAL.EXE");
    EXPECT_EQ(entry.kind, 'C');
    EXPECT_EQ(entry.subDirectory, "");
    const std::vector<unsigned char> made = ReadBinaryFile(entry.source.string());
    // Must hold before the tail is cut off at the old size below. The list starts right where the
    // built program ended.
    ASSERT_EQ(made.size(), built.size() + list.size());
    EXPECT_EQ(std::string(made.begin() + static_cast<long>(built.size()), made.end()), list);
    UninstallBlock block;
    std::memcpy(&block, made.data() + 100, sizeof block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.Title.chars), block.Title.Length()),
              "ACME PINBALL 2.0");
    // The product gives no id, so it is derived from the title, without the version: "ACME PINBALL
    // 2.0" gives "ACME PINBALL".
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(block.ProductId.chars), block.ProductId.Length()),
        "ACME PINBALL");
    // The first and last are main and highlight from the product's [colours] table; it does not
    // set the three between them.
    const uint8_t colours[] = {0x17, 0x70, 0x30, 0x4F, 0x1E};
    EXPECT_EQ(std::memcmp(block.Colours, colours, sizeof colours), 0);
    EXPECT_EQ(std::memcmp(made.data() + 100 + sizeof block, built.data() + 100 + sizeof block,
                          sizeof(UninstallTexts) + 40),
              0)
        << "the English texts and the code behind the block as they were";

    // Laid out like any file: its size counts, and the layout block names its entry.
    const DisketteLayout layout = LayOutDiskettes(product, 40000);
    // Stays 0 if entry 7 is not on the last diskette, and the comparison below then fails.
    int64_t laid = 0;
    for (const LaidFile& file : layout.diskettes.back().files) {
        laid = file.entry == 7 ? file.size : laid;
    }
    EXPECT_EQ(laid, static_cast<int64_t>(made.size()));
    InstallLayout marked = EmptyLayout();
    MarkUninstaller(product, marked);
    EXPECT_EQ(marked.UninstallEntry, 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(marked.ProductId.chars),
                          marked.ProductId.Length()),
              "ACME PINBALL");
}

TEST(Uninstaller, ItSpeaksTheProductsLanguageWithTheTextsTheProductRewords) {
    Folder folder;
    const Product product =
        Read(folder, "[uninstall]\n[texts]\nlanguage = \"de\"\nuninstall_yes = \"Jawohl\"\n");
    const std::vector<unsigned char> made = MakeUninstaller(product, BuiltUninstaller());
    // A text the product does not reword comes from the German set, with its placeholder intact.
    EXPECT_EQ(Stored(made, "uninstall_question"), "{title} von Ihrem Computer entfernen?");
    EXPECT_EQ(Stored(made, "uninstall_no_record"),
              "Keine Aufzeichnung einer Installation in {directory}.");
    // Its Yes and No as wide as each other, as the installer's.
    EXPECT_EQ(Stored(made, "uninstall_yes"), "Jawohl");
    // "Jawohl" has six letters, so the four of "Nein" are filled up with two blanks.
    EXPECT_EQ(Stored(made, "uninstall_no"), "Nein  ");
}

TEST(Uninstaller, WithoutUninstallNothingIsAddedAndAProgramWithoutTheBlockIsRefused) {
    Folder folder;
    Product product = Read(folder, "[uninstall]\nenabled = false\n");
    AddUninstallerEntry(product, BuiltUninstaller(), folder.path);
    EXPECT_EQ(product.files.size(), 6u);
    EXPECT_FALSE(fs::exists(folder.path / "UNINSTAL.EXE"));
    InstallLayout marked = EmptyLayout();
    MarkUninstaller(product, marked);
    // Entries count from 1, so 0 is free to mean that there is no uninstaller.
    EXPECT_EQ(marked.UninstallEntry, 0);
    product.uninstaller = true;
    // These six bytes are a header and nothing more, so there is no block to fill.
    EXPECT_THROW(MakeUninstaller(product, {'M', 'Z', 0, 0, 1, 0}), std::runtime_error);
}

}  // namespace
