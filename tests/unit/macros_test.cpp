/*
 * Checks macro expansion: Expand swaps the marker byte into a readable case text, runs
 * ExpandMacros on it in place and returns the result. The constructor fixes the source drive and
 * target directory in the shared CoreState, while entry names, questions and the default directory
 * come from the shared Definition, which some tests change before they expand.
 */
#include <gtest/gtest.h>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "sim_fixture.h"

namespace {

class MacrosTest : public SimFixture {
  protected:
    MacrosTest() {
        CoreState.SourceDrive = "A";
        CoreState.TargetDirectory = "D:\\WORK";
    }
    // M stands for the marker in the cases.
    static std::string Expand(std::string text) {
        // Each capital M in a case becomes the marker, so a case text cannot hold a literal M.
        for (char& ch : text) {
            if (ch == 'M') {
                ch = static_cast<char>(MacroMarker);
            }
        }
        Text expanded = text.c_str();
        ExpandMacros(expanded);
        return Str(expanded);
    }
};

TEST_F(MacrosTest, ExpandsEachLetter) {
    // Two characters after N are read as the number: "2 " counts as 2, but "2X" is no number and
    // gives the same name as 00 or 51.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Run MN02", "Run DRIVERS.EXE"},
        {"Mn02", "DRIVERS.EXE"},
        {"MN00", "FILES.EXE"},
        {"MN51", "FILES.EXE"},
        {"MP51", "C:\\QX650250"},
        {"MP00", "C:\\QX650250"},
        {"MP02", "DRIVERS"},
        {"[MP01]", "[]"},
        {"[MR03]", "[]"},
        {"MF", "QX2UNPAK"},
        {"MS:", "A:"},
        {"MD:", "D:"},
        {"MN2X!", "FILES.EXE!"},
        {"MN2 !", "DRIVERS.EXE!"},
        {"aMQb", "ab"},
        {"end M", "end "},
        {"plain", "plain"},
        {"MN", "FILES.EXE"},
        {"MN-1", "FILES.EXE"},
        {"MP 2", "DRIVERS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Expand(c.text), c.expected) << "text " << c.text;
    }
}

TEST_F(MacrosTest, InsertedValuesAreExpandedInTurn) {
    Definition.File(3).Question = Text("Install \xA8N02 ");
    EXPECT_EQ(Expand("[MR03]"), "[Install DRIVERS.EXE]");
}

TEST_F(MacrosTest, ACycleEndsAndNothingOverruns) {
    // The question refers to itself, so each round adds one x and only a limit can end it.
    Definition.File(4).Question = Text("x\xA8R04");
    const std::string result = Expand("MR04");
    EXPECT_LE(result.size(), 255u);
    EXPECT_EQ(result.substr(0, 10), "xxxxxxxxxx");
}

TEST_F(MacrosTest, ResultsAreCutAt255) {
    Definition.DefaultDirectory = Text("C:\\A234567890123456789012345678901234567");
    // The 250 letters leave five places, enough for "C:\A2" and no more.
    const std::string text = std::string(250, 'a') + "MP00";
    const std::string result = Expand(text);
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result.substr(250), "C:\\A2");
}

}  // namespace
