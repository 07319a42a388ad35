// "setup86 show" then build gives the same definition block, byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "product/definition_fields.h"
#include "product/definition_file.h"
#include "product/product_file.h"
#include "product/product_show.h"

namespace fs = std::filesystem;

namespace {

// Takes a definition through the whole circle: show writes it as product file text, the parser
// reads that text under the given name, and the product is turned into a definition again. A
// diagnostic fails the test but does not end it, so the byte comparison in the caller still runs.
InstallDefinition Rebuilt(const InstallDefinition& definition, const std::string& name) {
    const Product product = ParseProduct(ShowProduct(definition), name);
    for (const Diagnostic& diagnostic : product.diagnostics) {
        ADD_FAILURE() << FormatDiagnostic(name, diagnostic);
    }
    return ProductDefinition(product);
}

// The bytes behind a text's count are never read; build writes them as zeros.
template <int N>
void ZeroBehindCount(CountedString<N>& text) {
    // The std::string holds a copy of the counted characters before StoreText writes, so the same
    // text can be both source and target.
    StoreText(text, std::string(reinterpret_cast<const char*>(text.chars), text.Length()));
}

// Goes by reference over every line of the list, so each one is cleared in place.
template <int N>
void ZeroBehindCount(LineList<N>& list) {
    for (auto& line : list.lines) {
        ZeroBehindCount(line);
    }
}

// Takes its argument by value, so the shared Definition stays as it is. Each counted text is named
// here one by one: a new one in InstallDefinition has to be added, or leftover bytes behind its
// count can make the comparison fail.
InstallDefinition Counted(InstallDefinition d) {
    ZeroBehindCount(d.StartMarker);
    ZeroBehindCount(d.DecompressorName);
    ZeroBehindCount(d.ProductTitle);
    ZeroBehindCount(d.DefaultDirectory);
    for (FileEntry& entry : d.Files) {
        ZeroBehindCount(entry.FileName);
        ZeroBehindCount(entry.SubDirectory);
        ZeroBehindCount(entry.Question);
    }
    ZeroBehindCount(d.SpaceNeeded);
    ZeroBehindCount(d.AutoexecLines);
    ZeroBehindCount(d.AutoexecNote);
    ZeroBehindCount(d.ConfigLines);
    ZeroBehindCount(d.FilesMinimum);
    ZeroBehindCount(d.BuffersMinimum);
    ZeroBehindCount(d.ConfigNote);
    ZeroBehindCount(d.ContactLines);
    ZeroBehindCount(d.RebootNote);
    ZeroBehindCount(d.FooterLine);
    ZeroBehindCount(d.EndMarker);
    return d;
}

TEST(RoundTrip, TheBuiltInDefinitionComesBackByteForByte) {
    // Only the expected side is cleared. Rebuilt gets the definition as it stands, so bytes behind
    // a count that leaked into the shown text would turn up as a difference.
    const InstallDefinition stored = Counted(Definition);
    const InstallDefinition rebuilt = Rebuilt(Definition, "built-in.toml");
    // Compares the whole object, so a field that show leaves out or the parser drops is found
    // without being named here.
    EXPECT_EQ(std::memcmp(&stored, &rebuilt, sizeof stored), 0);
}

TEST(RoundTrip, EveryScenarioDefinitionComesBackByteForByte) {
    int scenarios = 0;
    for (const auto& entry : fs::directory_iterator(SCENARIO_DIR)) {
        const fs::path file = entry.path() / "product.toml";
        if (!fs::exists(file)) {
            continue;
        }
        ++scenarios;
        std::ifstream in(file, std::ios::binary);
        const Product product =
            ParseProduct(std::string(std::istreambuf_iterator<char>(in), {}), file.string());
        // Ends the whole test, not only this scenario, because a product with errors gives no
        // definition worth comparing.
        ASSERT_FALSE(HasErrors(product)) << file;
        // Needs no Counted: this definition comes from build itself, which has already written
        // zeros behind the counts.
        const InstallDefinition built = ProductDefinition(product);
        const InstallDefinition rebuilt = Rebuilt(built, file.string());
        EXPECT_EQ(std::memcmp(&built, &rebuilt, sizeof built), 0) << file;
    }
    // Without this, a wrong or empty scenario folder would pass with nothing compared. At least 11
    // product files must have been found.
    EXPECT_GT(scenarios, 10);
}

TEST(RoundTrip, ShowWritesANumberTextBuildWouldNotWriteWithAComment) {
    InstallDefinition d = Definition;
    // The number 0 alone would be built into some other text, so show has to add the stored one as
    // a comment.
    StoreText(d.SpaceNeeded, "0");
    EXPECT_NE(ShowProduct(d).find("space_needed = 0  # stored as \"0\"\n"), std::string::npos);
}

// A shown product file rebuilds for its medium, or for another once format is changed: show
// writes [diskettes] back as the product file gave it, and a program's with the default.
TEST(RoundTrip, ShowWritesTheDiskettesTableBack) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("round_trip_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const struct {
        const char* table;  // a [diskettes] table, "" for none
        const char* format;
        const char* label;
        std::vector<std::string> labels;
        const char* name;
    } cases[] = {
        {"[diskettes]\nformat = \"360K\"\nlabel = \"PINBALL\"\n", "360K", "PINBALL", {}, ""},
        {"[diskettes]\nformat = \"720K\"\nlabels = [\"GAME\", \"TABLES 2\"]\n",
         "720K",
         "",
         {"GAME", "TABLES 2"},
         ""},
        {"[diskettes]\nformat = \"folder\"\nname = \"PINBALL\"\n", "folder", "", {}, "PINBALL"},
        {"", "1.44M", "", {}, ""},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "p.toml";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when it is read below. Each case overwrites the one before.
        std::ofstream(file) << "[product]\ntitle = \"P\"\ndirectory = 'C:\\P'\n[[file]]\n"
                               "name = \"A.TXT\"\n"
                            << c.table;
        const InstallerBlocks blocks = ReadDefinitionFile(file.string());
        // Must hold before the pointer is taken below. The last case has no [diskettes] table and
        // still gets a value, with the default format 1.44M.
        ASSERT_TRUE(blocks.diskettes.has_value());
        const std::string shown = ShowProduct(blocks.definition, &*blocks.diskettes);
        const Product product = ParseProduct(shown, "shown.toml");
        EXPECT_FALSE(HasErrors(product)) << shown;
        // Made a std::string so that the characters are compared and not two pointers.
        EXPECT_EQ(std::string(product.format->name), c.format) << shown;
        EXPECT_EQ(product.label, c.label) << shown;
        EXPECT_EQ(product.labels, c.labels) << shown;
        EXPECT_EQ(product.name, c.name) << shown;
    }
    fs::remove_all(folder);
    const std::string program = ShowProduct(Definition);
    EXPECT_NE(program.find("\n[diskettes]\nformat = \"1.44M\"  # a program keeps no medium: "
                           "360K, 720K, 1.2M, 1.44M, 2.88M, folder, cdrom\n"),
              std::string::npos)
        << program;
}

}  // namespace

namespace {

// A built program's table ends in the entry that installs UNINSTAL.EXE: show writes
// [uninstall] for it instead, and the id, so that the product file builds the same table again.
TEST(RoundTrip, ShowWritesTheUninstallerAsTheProductFileGaveIt) {
    const std::string given =
        "[product]\ntitle = \"ACME PINBALL 2.0\"\nid = \"PINBALL\"\ndirectory = 'C:\\P'\n"
        "[[file]]\nname = \"A.TXT\"\n[uninstall]\n";
    Product product = ParseProduct(given, "p.toml");
    ASSERT_FALSE(HasErrors(product));
    // The entry is appended by hand, as the second after A.TXT, so no uninstaller program is
    // needed for this test.
    product.files.push_back({});
    product.files.back().name = "UNINSTAL.EXE";
    const InstallDefinition built = ProductDefinition(product);
    // The id goes in beside the definition, which has no place for it. It differs from the title,
    // so it cannot have been derived from that.
    const std::string shown = ShowProduct(built, nullptr, {"PINBALL", true, 2});
    EXPECT_EQ(shown.find("UNINSTAL.EXE"), std::string::npos) << shown;
    const Product again = ParseProduct(shown, "shown.toml");
    EXPECT_FALSE(HasErrors(again)) << shown;
    // One file and not two: the uninstaller comes back as the flag checked below.
    EXPECT_EQ(again.files.size(), 1u) << shown;
    EXPECT_EQ(again.productId, "PINBALL") << shown;
    EXPECT_TRUE(again.uninstaller) << shown;
    // A program without the uninstaller has no id to show, and no [uninstall].
    const std::string without = ShowProduct(built);
    EXPECT_EQ(without.find("\nid = "), std::string::npos);
    EXPECT_EQ(without.find("[uninstall]"), std::string::npos);
}

}  // namespace
