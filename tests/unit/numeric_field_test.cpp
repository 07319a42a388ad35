/*
 * Types scripted keys into a numeric edit field and checks the text that comes back, right-aligned
 * in the shape its picture gives. Edit runs one field at column 10 of row 5, and a refused key
 * shows up as a tone in the simulated PC's log. Tests that need the display during editing hook
 * the moment before each key is read.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "sim_fixture.h"
#include "toolkit/edit_field.h"
#include "toolkit/keyboard.h"

namespace {

class NumericFieldTest : public SimFixture {
  protected:
    // The default picture has five integer places, a point and two decimals, so the field is eight
    // columns wide, 10 to 17, with the point in 15.
    std::string Edit(const std::string& text, const std::string& keys,
                     const char* picture = "5#.2#") {
        pc.Keys(keys);
        Text edited = Text(text.c_str());
        EditField(10, 5, edited, FieldNumeric, picture, 0, 0);
        return Str(edited);
    }
    // This counts over the whole log, so a test clears pc.log before it counts again.
    int Refusals() const { return CountTones(1000, 100); }
};

TEST_F(NumericFieldTest, TypedNumbersComeBackFormatted) {
    const struct {
        const char* text;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"    0.00", "'12.5' Enter", "   12.50"},
        {"    0.00", "Enter", "    0.00"},
        {"    0.00", "'7' Enter", "    7.00"},
        {"    0.00", "'-3' Enter", "   -3.00"},
        {"   12.50", "Right Right Right Right Right Del Enter", "   12.00"},
        {"   12.50", "Right Right Right Right Del Enter", "    1.50"},
    };
    // In "   12.50" four Rights and Del remove the 2 and leave 1.50. A fifth Right makes Del take
    // the 5, not the point, which gives 12.00.
    for (const auto& c : cases) {
        EXPECT_EQ(Edit(c.text, c.keys), c.expected) << c.text << " with " << c.keys;
    }
}

TEST_F(NumericFieldTest, TheFirstDigitReplacesTheContentAndThePointFormats) {
    std::vector<std::string> rows;
    std::vector<int> columns;
    // The hook runs at each read, so the last entry is the field as it stood when Enter was
    // awaited, before the closing format.
    pc.onInputRead = [&] {
        rows.push_back(Row(5).substr(9, 8));
        columns.push_back(platform::ConsoleWhereX());
    };
    EXPECT_EQ(Edit("    0.00", "'12.5' Enter"), "   12.50");
    EXPECT_EQ(rows.back(), "   12.50");
    EXPECT_EQ(columns.back(), 17) << "on the second decimal";
}

TEST_F(NumericFieldTest, ANegativeZeroKeepsItsMinus) {
    std::string shown;
    int column = 0;
    pc.onInputRead = [&] {
        shown = Row(5).substr(9, 8);
        column = platform::ConsoleWhereX();
    };
    Edit("    0.00", "'-.' Enter");
    EXPECT_EQ(shown, "   -0.00");
    EXPECT_EQ(column, 16) << "on the first decimal";
}

TEST_F(NumericFieldTest, NoWayOutWithoutANumber) {
    // Blanks or a lone minus refuse even Esc; the field goes on until it holds a number.
    EXPECT_EQ(Edit("        ", "Esc Enter '4' Enter"), "    4.00");
    EXPECT_EQ(Refusals(), 2);
    pc.log.clear();
    EXPECT_EQ(Edit("    0.00", "'-' Enter '5' Enter"), "    5.00");
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(NumericFieldTest, APointWhereNoneFitsIsRefused) {
    EXPECT_EQ(Edit("  0", "'1.' Enter", "3#"), "  1");
    EXPECT_EQ(Refusals(), 1);
    pc.log.clear();
    EXPECT_EQ(Edit("    0.00", "'1.2.' Enter"), "    1.20");
    EXPECT_EQ(Refusals(), 1) << "a second point after the first";
}

TEST_F(NumericFieldTest, LongNumbersComeBackDigitForDigit) {
    // More digits than a double holds, and a field wider than any int.
    EXPECT_EQ(Edit(std::string(20, ' '), "'12345678901234567891' Enter", "20#"),
              "12345678901234567891");
    // The nines fill all 33 integer places, so the two further digits go on into the decimals
    // without a typed point, and nothing is refused.
    const std::string nines(33, '9');
    EXPECT_EQ(Edit(std::string(33, ' ') + "0.00", "'" + nines + "' Enter", "33#.2#"),
              nines + ".00");
    EXPECT_EQ(Edit(std::string(33, ' ') + "0.00", "'" + nines + "99' Enter", "33#.2#"),
              nines + ".99");
    EXPECT_EQ(Refusals(), 0);
    // The point typed into a field of 33 integer digits formats what stands before it.
    EXPECT_EQ(
        Edit(std::string(33, ' ') + "0.00", "'-' '" + std::string(31, '9') + ".5' Enter", "33#.2#"),
        " -" + std::string(31, '9') + ".50");
}

// 1e9 stands for 1000000000, ten digits for four places, so the first Enter is refused and the
// field waits for a 5.
TEST_F(NumericFieldTest, ANumberTooLongForTheFieldIsRefused) {
    EXPECT_EQ(Edit("  0", "'999' Enter", "3#"), "999");
    EXPECT_EQ(Refusals(), 0);
    // A caller's text that reads as a number too long for the field.
    EXPECT_EQ(Edit("1e9 ", "Enter '5' Enter", "4#"), "   5");
    EXPECT_EQ(Refusals(), 1);
}

}  // namespace
