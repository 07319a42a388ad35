#include "layout/layout_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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
