/*
 * Runs the yes/no question, choice bar and error box with scripted keys on a simulated PC and
 * checks the answer, the screen and the tones. A dialog returns only after it has read its keys,
 * so a test queues them first. By then the boxes are gone again; their layout is therefore caught
 * in pc.onInputRead, which runs while the dialog reads input. Further tests check the program path
 * from LocateProgram and the cursor shapes from ToolkitStartup, both left in global state.
 */
#include <gtest/gtest.h>

#include "core/install_definition.h"
#include "platform/console.h"
#include "sim_fixture.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/startup.h"

namespace {

class DialogTest : public SimFixture {
  protected:
    DialogTest() { ClearScreen(0x1F); }
    bool Ask(const char* keys, uint8_t defaultAnswer = 'Y') {
        pc.Keys(keys);
        return AskYesNo("Update your CONFIG.SYS?", defaultAnswer, 10, 0x1F);
    }
    std::vector<std::string> screens;
    // Adds one string at every input read, so screens.size() is also the number of reads since the
    // hook was set.
    void KeepScreens(int from, int to) {
        pc.onInputRead = [this, from, to] {
            std::string text;
            for (int row = from; row <= to; ++row) {
                text += Row(row) + "\n";
            }
            screens.push_back(text);
        };
    }
};

TEST_F(DialogTest, YesNoAnswers) {
    // Esc means No whatever the default. The last two rows show that a lower-case default counts
    // too, as one step down from 'n' reaches Yes, and that 'q', a blank and Up leave the bar on
    // Yes.
    const struct {
        const char* keys;
        uint8_t defaultAnswer;
        bool yes;
    } cases[] = {
        {"Enter", 'Y', true},       {"Esc", 'Y', false},
        {"'n'", 'Y', false},        {"'N'", 'Y', false},
        {"Down Enter", 'Y', false}, {"Enter", 'N', false},
        {"Esc", 'N', false},        {"'y'", 'N', true},
        {"Down Enter", 'n', true},  {"'q' ' ' Up Enter", 'Y', true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.keys, c.defaultAnswer), c.yes) << c.keys << " default " << c.defaultAnswer;
    }
}

TEST_F(DialogTest, QuestionBoxAndChoiceBarLayout) {
    KeepScreens(10, 13);
    std::string attrs;
    // keep is a copy of the hook from KeepScreens, taken before this assignment replaces it;
    // without it no screens would be recorded.
    pc.onInputRead = [&, keep = pc.onInputRead] {
        keep();
        attrs = Attrs(11);
    };
    Ask("Enter");
    // The line character takes several bytes in UTF-8, so std::string(25, c) cannot build the
    // border. 25 is the question's 23 characters and a blank on either side.
    const std::string h25 = [] {
        std::string line;
        for (int i = 0; i < 25; ++i)
            line += "─";
        return line;
    }();
    EXPECT_EQ(screens.at(0), std::string(22, ' ') + "┌" + h25 + "┐  ┌───┐" + std::string(24, ' ') +
                                 "\n" + std::string(22, ' ') +
                                 "│ Update your CONFIG.SYS? │  │Yes│" + std::string(24, ' ') +
                                 "\n" + std::string(22, ' ') + "└" + h25 + "┘  │No │" +
                                 std::string(24, ' ') + "\n" + std::string(51, ' ') + "└───┘" +
                                 std::string(24, ' ') + "\n");
    // Attrs gives two hex digits for a column, so column n starts at offset (n - 1) * 2; 21 * 2 is
    // column 22, just left of the box.
    EXPECT_EQ(attrs.substr(21 * 2, 2), "1F");
    EXPECT_EQ(attrs.substr(22 * 2, 54), std::string(27, '7')
                                            .replace(0, 27,
                                                     [] {
                                                         std::string s;
                                                         for (int i = 0; i < 27; ++i)
                                                             s += "70";
                                                         return s;
                                                     }())
                                            .substr(0, 54))
        << "columns 23 to 49";
    EXPECT_EQ(attrs.substr(49 * 2, 2), "08") << "the shadow";
    EXPECT_EQ(attrs.substr(52 * 2, 6), "0F0F0F") << "Yes selected";
    for (int row = 10; row <= 14; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "both boxes are repainted";
    }
}

TEST_F(DialogTest, ALetterThatBeginsNoLabelBeepsTheBlankDoesNothing) {
    Ask("'q' ' ' Enter");
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 3500 Hz 25 ms"}));
}

TEST_F(DialogTest, EscGivesNAndLastExitKey27) {
    pc.Keys("Esc");
    Text result;
    platform::ConsoleGotoXY(10, 5);
    ChoiceBar("A|B|C|", "", result, 0x1F);
    EXPECT_EQ(Str(result), "N");
    EXPECT_EQ(KeyState.LastExitKey, 27);
    // From A the bar goes to B, to C, stays on C and returns to B. Wrapping at the end, or an
    // empty item after the closing bar, would give C.
    pc.Keys("Down Down Down Up Enter");
    ChoiceBar("A|B|C|", "", result, 0x1F);
    EXPECT_EQ(Str(result), "B");
    EXPECT_EQ(KeyState.LastExitKey, 13);
    // The letter is matched with the labels and the result is the key in the same place: 'c' finds
    // Cherry, the third, and gives 3. No Enter is needed.
    pc.Keys("'c'");
    ChoiceBar("|1|2|3", "|Apple|Berry|Cherry", result, 0x1F);
    EXPECT_EQ(Str(result), "3") << "a leading bar is ignored; letters pick their item at once";
}

TEST_F(DialogTest, LongListsScrollWithMarks) {
    std::string keys, labels;
    for (int i = 0; i < 30; ++i) {
        keys += static_cast<char>('a' + i % 26);
        keys += '|';
        labels += "Item" + std::string(1, static_cast<char>('A' + i % 26)) + "|";
    }
    platform::ConsoleGotoXY(5, 2);
    std::vector<std::string> bottoms;
    // The arrows in the bottom border tell where more items are hidden: only below at the first
    // item, on both sides at item 25 of 30.
    pc.onInputRead = [&] { bottoms.push_back(Row(25).substr(0, 40)); };
    std::string script;
    for (int i = 0; i < 24; ++i) {
        script += "Down ";
    }
    pc.Keys(script + "Enter");
    Text result;
    ChoiceBar(keys.c_str(), labels.c_str(), result, 0x1F);
    EXPECT_EQ(Str(result), "y") << "item 25";
    EXPECT_NE(bottoms.front().find("──↓─"), std::string::npos) << bottoms.front();
    EXPECT_NE(bottoms.back().find("─↑↓─"), std::string::npos) << bottoms.back();
}

TEST_F(DialogTest, ChoiceBarPlacementStaysOnTheScreen) {
    // The box is 5 columns wide and 4 rows high with its borders. Left of column 72 it takes
    // columns 67 to 71; above, it takes rows 21 to 24.
    const struct {
        int cx, cy;
        int left, top;
    } cases[] = {
        {10, 5, 13, 4},    // to the right, first item in the cursor's row
        {72, 5, 67, 4},    // no room on the right: to the left
        {10, 24, 13, 21},  // no room below: above, bottom border in the cursor's row
        {10, 1, 13, 1},    // the top border would be row 0
    };
    for (const auto& c : cases) {
        ClearScreen(0x1F);
        platform::ConsoleGotoXY(static_cast<uint8_t>(c.cx), static_cast<uint8_t>(c.cy));
        int left = 0, top = 0;
        pc.onInputRead = [&] {
            for (int row = 1; row <= 25 && top == 0; ++row) {
                const size_t at = Row(row).find("┌");
                if (at != std::string::npos) {
                    top = row;
                    // A count of bytes gives the column here because only blanks come before the
                    // corner.
                    left = static_cast<int>(Row(row).substr(0, at).size()) + 1;
                }
            }
        };
        pc.Keys("Enter");
        Text result;
        ChoiceBar("Y|N", "Yes|No ", result, 0x1F);
        EXPECT_EQ(left, c.left) << c.cx << "," << c.cy;
        EXPECT_EQ(top, c.top) << c.cx << "," << c.cy;
    }
}

TEST_F(DialogTest, ErrorBoxWaitsForAKeyAndRepaints) {
    // 76 characters, a blank on either side and two borders make 80, the full width of the screen.
    const std::string message(76, 'x');
    KeepScreens(19, 22);
    pc.Keys("~Enter");
    ErrorBox(Text(message.c_str()), "target");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].substr(0, 3), "┌") << "a 76-character message starts the box at column 1";
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 897 Hz 500 ms"}));
    EXPECT_EQ(Attrs(20).substr(0, 2), "1F") << "'target' repaints in MainColour";
    pc.Keys("Enter");
    ErrorBox("Disk error", "");
    EXPECT_EQ(Attrs(20).substr(68, 2), "30");
    EXPECT_EQ(Row(20).find("Disk error"), std::string::npos);
}

TEST_F(DialogTest, AKeyTypedAheadDismissesTheErrorBoxAtOnce) {
    // No script is queued, so this Enter is the one key that can end the box.
    pc.keyboard.Type(0x1C0D);
    ErrorBox("Oops", "");
    EXPECT_TRUE(pc.keyboard.Empty());
}

// Unlike the error box, a question drops what was typed before it appeared: the N would have
// answered No, yet Enter still picks the default Yes.
TEST_F(DialogTest, TypedAheadKeysDoNotAnswerAQuestion) {
    pc.keyboard.Type(0x314E);  // 'N' typed before the question appears
    EXPECT_TRUE(Ask("Enter"));
}

struct Location {
    uint8_t major;
    const char* programName;
    const char* cwd;
    const char* path;
    const char* directory;
};

class LocateTest : public SimFixture, public ::testing::WithParamInterface<Location> {};

TEST_P(LocateTest, FindsTheProgramDirectory) {
    const Location& c = GetParam();
    pc.disks.MapDrive('C', Dir("c"));
    pc.disks.MapDiskettes('A', {Dir("a")});
    pc.disks.MapDiskettes('B', {Dir("b")});
    std::filesystem::create_directories(root / "c" / "WORK");
    pc.disks.currentDrive = 3;
    ASSERT_EQ(platform::DosChangeDirectory(c.cwd), 0);
    pc.version = {c.major, 0, 0};
    pc.programName = c.programName;
    LocateProgram();
    EXPECT_EQ(Str(ProgramState.ProgramPath), c.path);
    EXPECT_EQ(Str(ProgramState.ProgramDirectory), c.directory);
}

// A full path is put in capitals and its dots are resolved, so C:\WORK\..\.\X becomes C:\X; a bare
// name is joined to the current directory. DOS 2 does not tell a program its own path, so there
// the name is ignored and UNKNOWN.EXE is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateTest,
    ::testing::Values(
        Location{5, "A:\\INSTALL.EXE", "C:\\", "A:\\INSTALL.EXE", "A:\\"},
        Location{5, "B:\\SETUP\\INSTALL.EXE", "C:\\", "B:\\SETUP\\INSTALL.EXE", "B:\\SETUP\\"},
        Location{5, "c:\\setup\\install.exe", "C:\\", "C:\\SETUP\\INSTALL.EXE", "C:\\SETUP\\"},
        Location{5, "INSTALL.EXE", "C:\\WORK", "C:\\WORK\\INSTALL.EXE", "C:\\WORK\\"},
        Location{5, "C:\\WORK\\..\\.\\X\\I.EXE", "C:\\", "C:\\X\\I.EXE", "C:\\X\\"},
        Location{2, "A:\\INSTALL.EXE", "C:\\", "C:\\UNKNOWN.EXE", "C:\\"},
        Location{2, "A:\\INSTALL.EXE", "C:\\WORK", "C:\\WORK\\UNKNOWN.EXE", "C:\\WORK\\"}));

TEST_F(DialogTest, StartupDerivesTheCursorShapes) {
    pc.screen.cursorStart = 6;
    pc.screen.cursorEnd = 7;
    CursorState.InsertMode = true;
    ToolkitStartup();
    EXPECT_FALSE(CursorState.InsertMode);
    EXPECT_EQ(CursorState.NormalCursor.startLine, 6);
    EXPECT_EQ(CursorState.NormalCursor.endLine, 7);
    EXPECT_EQ(CursorState.InsertCursor.startLine, 0);
    EXPECT_EQ(CursorState.InsertCursor.endLine, 7);
    EXPECT_EQ(CursorState.HiddenCursor.startLine, 0x36);
    EXPECT_EQ(CursorState.HiddenCursor.endLine, 7);
}

}  // namespace
