// "setup86 show" then build gives the same definition block, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "product/definition_fields.h"
#include "product/product_file.h"
#include "product/product_show.h"

namespace fs = std::filesystem;

namespace {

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
    StoreText(text, std::string(reinterpret_cast<const char*>(text.chars), text.Length()));
}

template <int N>
void ZeroBehindCount(LineList<N>& list) {
    for (auto& line : list.lines) {
        ZeroBehindCount(line);
    }
}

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
    const InstallDefinition stored = Counted(Definition);
    const InstallDefinition rebuilt = Rebuilt(Definition, "built-in.toml");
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
        ASSERT_FALSE(HasErrors(product)) << file;
        const InstallDefinition built = ProductDefinition(product);
        const InstallDefinition rebuilt = Rebuilt(built, file.string());
        EXPECT_EQ(std::memcmp(&built, &rebuilt, sizeof built), 0) << file;
    }
    EXPECT_GT(scenarios, 10);
}

TEST(RoundTrip, ShowWritesANumberTextBuildWouldNotWriteWithAComment) {
    InstallDefinition d = Definition;
    StoreText(d.SpaceNeeded, "0");
    EXPECT_NE(ShowProduct(d).find("space_needed = 0  # stored as \"0\"\n"), std::string::npos);
}

}  // namespace
