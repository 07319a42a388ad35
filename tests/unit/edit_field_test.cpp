#include <gtest/gtest.h>

#include "platform/console.h"
#include "sim_fixture.h"
#include "toolkit/cursor.h"
#include "toolkit/edit_field.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/picture.h"

namespace {

class EditFieldTest : public SimFixture {
  protected:
    // Edits text in a field at column 10 of row 5 with the keys of a script; the cursor
    // column at each key read is kept.
    std::string Edit(const std::string& text, const char* picture, const std::string& keys,
                     uint8_t type = FieldCharacter, uint8_t width = 0) {
        pc.Keys(keys);
        columns.clear();
        pc.onInputRead = [this] { columns.push_back(platform::ConsoleWhereX()); };
        Text edited = Text(text.c_str());
        EditField(10, 5, edited, type, picture, width, 0x1F);
        return Str(edited);
    }
    int Clicks() const { return CountTones(6000, 10); }
    int Refusals() const { return CountTones(1000, 100); }
    std::vector<int> columns;
};

TEST_F(EditFieldTest, ExpandPicture) {
    const struct {
        const char* picture;
        std::string expected;
    } cases[] = {
        {"40U", std::string(40, 'U')},
        {"3#.2#", "###.##"},
        {"2A0X-", "AA-"},
        {"300X", "BAD PIC"},
        {"3X  ", "XXX"},
        {"255X", std::string(255, 'X')},
        {"2", "BAD PIC"},
        {"", "BAD PIC"},
        {"--", "BAD PIC"},
        {"2#/2#", "##/##"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(ExpandPicture(c.picture)), c.expected) << "picture '" << c.picture << "'";
    }
    EXPECT_EQ(DecimalPlaces("#####.##"), 2);
    EXPECT_EQ(DecimalPlaces("###"), 0);
}

TEST_F(EditFieldTest, PlaceholdersConvertAndRefuse) {
    const struct {
        const char* picture;
        const char* keys;
        const char* expected;
        int refusals;
    } cases[] = {
        {"40U", "'c:\\setup' Enter", "C:\\SETUP", 0},
        {"3S", "'abc' Enter", "Abc", 0},
        {"3S", "'ABC' Enter", "aBC", 0},
        {"5S", "'a-b.c' Enter", "A-B.C", 0},
        {"3L", "'AbC' Enter", "abc", 0},
        {"3A", "'a1.' Enter", "a.", 1},
        {"3#", "'1x ' Enter", "1  ", 1},
        {"3Z", "'-.9' Enter", "-.9", 0},
    };
    for (const auto& c : cases) {
        pc.log.clear();
        const std::string text(std::string(Str(ExpandPicture(c.picture))).size(), ' ');
        EXPECT_EQ(Edit(text, c.picture, c.keys),
                  std::string(c.expected).append(text.size() - std::string(c.expected).size(), ' '))
            << c.picture << " " << c.keys;
        EXPECT_EQ(Refusals(), c.refusals) << c.picture << " " << c.keys;
        EXPECT_EQ(KeyState.LastExitKey, Key::Enter);
    }
}

TEST_F(EditFieldTest, HashRefusesASpaceOutsideTypeC) {
    EXPECT_EQ(Edit("   ", "3#", "' 1' Enter", 'X'), "1  ");
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(EditFieldTest, OvertypeAtTheLastPositionStaysThereWithAClick) {
    EXPECT_EQ(Edit("   ", "3X", "'abcd' Enter"), "abd");
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(EditFieldTest, InsertionPushesPastTheFieldAndDeletionPullsBack) {
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += static_cast<char>('A' + i % 26);
    }
    EXPECT_EQ(Edit(text, "40U", "Ins 'x' Enter"), "X" + text.substr(0, 39));
    EXPECT_TRUE(CursorState.InsertMode) << "the mode carries over to the next field";
    EXPECT_EQ(Edit(text, "40U", "'x' Home Del Enter"), text.substr(0, 40));
}

TEST_F(EditFieldTest, LiteralsStayInPlace) {
    CursorState.InsertMode = true;
    EXPECT_EQ(Edit("12/34", "2#/2#", "'9' Enter"), "9123");
    EXPECT_EQ(Edit("12/34", "2#/2#", "Del Enter"), "234 ");
    CursorState.InsertMode = false;
    EXPECT_EQ(Edit("12/34", "2#/2#", "'567' Enter"), "5674") << "typing jumps over the slash";
}

TEST_F(EditFieldTest, EndGoesJustAfterTheTextFromWhereverTheCursorIs) {
    // From the start, from just after the text, from beyond it and from inside it.
    Edit("C:\\X" + std::string(36, ' '), "40U", "End End Right Right End Left Left End Enter");
    EXPECT_EQ(columns, (std::vector<int>{10, 14, 14, 15, 16, 14, 13, 12, 14}));
    columns.clear();
    EXPECT_EQ(Edit("C:\\X" + std::string(36, ' '), "40U", "End End 'y' Enter"),
              "C:\\XY" + std::string(35, ' '))
        << "what is typed after End joins the text";
    columns.clear();
    Edit(std::string(40, ' '), "40U", "End Enter");
    EXPECT_EQ(columns, (std::vector<int>{10, 10})) << "a blank field: its first position";
    columns.clear();
    Edit(std::string(40, 'z'), "40U", "End Enter");
    EXPECT_EQ(columns, (std::vector<int>{10, 49})) << "a full one: its last";
}

TEST_F(EditFieldTest, WordMoves) {
    const std::string text = "one two  three" + std::string(6, ' ');
    Edit(text, "20X", "CtrlRight CtrlRight CtrlRight CtrlLeft CtrlLeft CtrlLeft CtrlLeft Enter");
    EXPECT_EQ(columns, (std::vector<int>{10, 14, 19, 24, 19, 14, 10, 10}));
}

TEST_F(EditFieldTest, BackspaceAtTheFirstPositionClicksAndStillRemoves) {
    EXPECT_EQ(Edit("ab  ", "4X", "BkSp Enter"), " b  ");
    EXPECT_EQ(Clicks(), 1);
    CursorState.InsertMode = true;
    EXPECT_EQ(Edit("ab  ", "4X", "BkSp Enter"), "b   ");
    EXPECT_EQ(Edit("abcd", "4X", "End BkSp Enter", 'X'), "abcd") << "only type C deletes";
}

TEST_F(EditFieldTest, F5ClearsToTheEndAndGoesHome) {
    EXPECT_EQ(Edit("abcdef", "6X", "Right Right F5 'z' Enter"), "zb    ");
}

TEST_F(EditFieldTest, TabMovesSixPositions) {
    EXPECT_EQ(Edit(std::string(20, ' '), "20X", "Tab 'a' ShiftTab 'b' Enter"),
              " b    a" + std::string(13, ' '));
}

TEST_F(EditFieldTest, ScrollsOnePositionAtATime) {
    pc.Keys("'abcdef'");
    std::vector<std::string> shown;
    pc.onInputRead = [&] { shown.push_back(Row(5).substr(9, 4)); };
    pc.Keys("Home Enter");
    Text text = "          ";
    EditField(10, 5, text, FieldCharacter, "10X", 4, 0x1F);
    EXPECT_EQ(shown.back(), "abcd") << "Home scrolled back";
    EXPECT_EQ(shown[6], "def ") << "after six characters the window shows positions 4 to 7";
    EXPECT_EQ(Str(text), "abcdef    ");
    EXPECT_EQ(Row(5).substr(9, 5), "abcd ") << "the final display keeps the width";
    EXPECT_EQ(Attrs(5).substr(18, 8), "1F1F1F1F");
}

TEST_F(EditFieldTest, HiddenPositionsShowAsBlanks) {
    std::vector<std::string> seen;
    pc.onInputRead = [&] { seen.push_back(Row(5).substr(9, 4)); };
    pc.Keys("'ab' Enter");
    Text text = "pw  ";
    EditField(10, 5, text, FieldCharacter, "4B", 0, 0x1F);
    EXPECT_EQ(Str(text), "ab  ");
    EXPECT_EQ(seen, (std::vector<std::string>{"    ", "    ", "    "}));
    EXPECT_EQ(Row(5).substr(9, 4), "    ");
}

TEST_F(EditFieldTest, AOneCharacterFieldEndsAfterAnyKeyButIns) {
    EXPECT_EQ(Edit(" ", "X", "Ins 'q'"), "q");
    EXPECT_EQ(KeyState.LastExitKey, 0);
    EXPECT_EQ(Clicks(), 0) << "a one-character field never clicks";
    EXPECT_EQ(Edit(" ", "X", "Up"), " ");
    EXPECT_EQ(KeyState.LastExitKey, Key::Up);
}

TEST_F(EditFieldTest, ExitKeysEndTheFieldWithoutRestoringTheText) {
    for (const char* key : {"Esc", "Up", "Down", "PgUp", "PgDn", "F1", "F10"}) {
        EXPECT_EQ(Edit("ab", "2X", std::string("'x' ") + key), "xb") << key;
        EXPECT_NE(KeyState.LastExitKey, 0) << key;
    }
}

TEST_F(EditFieldTest, TheMouseEndsOrMovesTheField) {
    MouseState.MousePresent = true;
    PlaceMouse(MouseRestColumn, MouseRestRow);
    const struct {
        const char* keys;
        const char* expected;
        uint8_t exitKey;
    } cases[] = {
        {"mouse=left", "  ", Key::Enter}, {"mouse=right", "  ", Key::Esc},
        {"mouse=both", "  ", Key::F1},    {"mouse=up", "  ", Key::Up},
        {"mouse=down", "  ", Key::Down},  {"'a' mouse=moveleft 'b' Enter", "b ", Key::Enter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Edit("  ", "2X", c.keys), c.expected) << c.keys;
        EXPECT_EQ(KeyState.LastExitKey, c.exitKey) << c.keys;
    }
}

TEST_F(EditFieldTest, CursorShapeFollowsTheModeAndIsRestored) {
    pc.screen.cursorStart = 0x36;  // the caller's hidden cursor
    std::vector<int> shapes;
    pc.Keys("Ins Enter");
    pc.onInputRead = [&] { shapes.push_back(pc.screen.cursorStart); };
    Text text = "  ";
    EditField(10, 5, text, FieldCharacter, "2X", 0, 0);
    EXPECT_EQ(shapes, (std::vector<int>{6, 0}));
    EXPECT_EQ(pc.screen.cursorStart, 0x36);
    EXPECT_EQ(Attrs(5).substr(18, 4), "7070") << "final colour 0 is the field colour";
}

}  // namespace
