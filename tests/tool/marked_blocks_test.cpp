// The blocks in program files: each found only between its own markers, and every way a block
// can be missing, doubled, cut or overfull told as such.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_texts.h"
#include "product/marked_blocks.h"
#include "product/product_texts.h"
#include "uninstall/uninstall_block.h"

namespace {

using Finder = std::function<size_t(const std::vector<unsigned char>&, const std::string&)>;

template <typename Block>
std::string Bytes(const Block& block) {
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

std::string ADefinition() {
    InstallDefinition definition{};
    definition.StartMarker = CountedString<8>("INSTBOS1");
    definition.EndMarker = CountedString<8>("INSTBOS2");
    return Bytes(definition);
}

// A block with the byte at offset changed to byte.
std::string With(std::string block, size_t offset, char byte) {
    block[offset] = byte;
    return block;
}

// A program's bytes with a layout block of two diskettes at offset 100.
std::vector<unsigned char> ProgramWithBlock() {
    InstallLayout block = EmptyLayout();
    block.DisketteCount = 2;
    std::vector<unsigned char> program(100 + sizeof block + 50, 0x90);
    std::memcpy(program.data() + 100, &block, sizeof block);
    return program;
}

// The installer reads its block where it lies, whatever its markers hold; setup86 finds it by
// either marker, and takes a program without both for one from before the block.
TEST(LayoutBlock, IsFoundByEitherMarkerSoThatOneDamagedLeavesItReadAsTheInstallerReadsIt) {
    const size_t end = offsetof(InstallLayout, EndMarker);
    const struct {
        const char* damage;
        std::vector<int> flipped;
        size_t found;
    } cases[] = {
        {"none", {}, 100},
        {"a letter of the start marker", {3}, 100},
        {"the start marker's count", {0}, 100},
        {"a letter of the end marker", {static_cast<int>(end) + 8}, 100},
        {"the end marker's count", {static_cast<int>(end)}, 100},
        {"both markers", {2, static_cast<int>(end) + 2}, std::string::npos},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> program = ProgramWithBlock();
        for (int at : c.flipped) {
            program[100 + at] ^= 1;
        }
        EXPECT_EQ(FindLayoutBlock(program, "INSTALL.EXE"), c.found) << c.damage;
    }
    std::vector<unsigned char> twice = ProgramWithBlock();
    twice.insert(twice.end(), twice.begin() + 100, twice.begin() + 109);
    EXPECT_THROW(FindLayoutBlock(twice, "INSTALL.EXE"), std::runtime_error);
    std::vector<unsigned char> cut = ProgramWithBlock();
    cut.resize(100 + 20);
    EXPECT_THROW(FindLayoutBlock(cut, "INSTALL.EXE"), std::runtime_error)
        << "a start marker whose block runs past the file's end";
}

}  // namespace

TEST(MarkedBlocks, EachBlockIsFoundBetweenItsMarkersOrWhatIsWrongIsTold) {
    const Finder definition = FindDefinitionBlock;
    const Finder layout = FindLayoutBlock;
    const Finder texts = FindInstallerTexts;
    const Finder uninstaller = FindUninstallBlock;
    const std::string aLayout = Bytes(EmptyLayout());
    UninstallBlock emptyUninstaller{};
    emptyUninstaller.StartMarker = CountedString<8>("INSTUNI1");
    emptyUninstaller.EndMarker = CountedString<8>("INSTUNI2");
    const std::string anUninstaller = Bytes(emptyUninstaller);
    const std::string someTexts = Bytes(EnglishTexts());
    const size_t firstCount = sizeof(CountedString<8>);
    const struct {
        const char* what;
        Finder find;
        std::string data;
        size_t at;           // where the block is found
        std::string thrown;  // or the message, whole
    } cases[] = {
        {"a definition behind other bytes", definition, "MZ" + ADefinition() + "..", 2, ""},
        {"a layout block beside a definition", layout, ADefinition() + aLayout,
         sizeof(InstallDefinition), ""},
        {"no layout block", layout, ADefinition(), std::string::npos, ""},
        {"no texts block", texts, ADefinition(), std::string::npos, ""},
        {"no definition", definition, aLayout, 0,
         "P.EXE holds no install definition (no \"INSTBOS1\" marker)"},
        {"two definitions", definition, ADefinition() + ADefinition(), 0,
         "P.EXE holds more than one \"INSTBOS1\" marker"},
        {"two layout blocks", layout, aLayout + aLayout, 0,
         "P.EXE holds more than one \"INSTLAY1\" marker"},
        {"a definition cut short", definition, ADefinition().substr(0, 100), 0,
         "P.EXE holds a damaged install definition: \"INSTBOS2\" is not 7588 bytes after "
         "\"INSTBOS1\""},
        {"a texts block beside a definition", texts, ADefinition() + someTexts,
         sizeof(InstallDefinition), ""},
        {"a texts block with a count past its field", texts,
         With(someTexts, firstCount, static_cast<char>(0xFF)), 0,
         std::string("P.EXE holds a damaged texts block: ") + TextFields()[0].name +
             " is longer than its field"},
        {"the uninstaller's block behind its code", uninstaller, "MZ" + anUninstaller, 2, ""},
        {"an uninstaller's block cut short", uninstaller, anUninstaller.substr(0, 80), 0,
         "P.EXE holds a damaged uninstaller's block: \"INSTUNI2\" is not 76 bytes after "
         "\"INSTUNI1\""},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> data(c.data.begin(), c.data.end());
        try {
            EXPECT_EQ(c.find(data, "P.EXE"), c.at) << c.what;
            EXPECT_EQ(c.thrown, "") << c.what;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.thrown) << c.what;
        }
    }
}
