#include <gtest/gtest.h>

#include "hosttext/utf8.h"
#include "platform/console.h"
#include "sim_fixture.h"
#include "toolkit/boxes.h"
#include "toolkit/cursor.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"

namespace {

using ScreenTest = SimFixture;

std::string Cells(const std::string& row, int from, int count) {
    // Rows are UTF-8; the frame characters take three bytes, so count in code points.
    const std::u32string wide = hosttext::Utf8ToUnicode(row);
    std::string out;
    for (char32_t code : wide.substr(from - 1, count)) {
        hosttext::AppendUtf8(out, code);
    }
    return out;
}

TEST_F(ScreenTest, WriteAtLeavesTheCursorOnTheFirstCharacter) {
    WriteAt("Hello", 0x1F, 10, 5);
    EXPECT_EQ(Cells(Row(5), 10, 5), "Hello");
    EXPECT_EQ(Attrs(5).substr(18, 10), "1F1F1F1F1F");
    EXPECT_EQ(platform::ConsoleWhereX(), 10);
    EXPECT_EQ(platform::ConsoleWhereY(), 5);
    EXPECT_EQ(platform::ConsoleGetAttribute(), 0x1F);
}

TEST_F(ScreenTest, TextsWrapAtColumn80AndScrollPastTheBottomRight) {
    WriteAt("TOP", 0x07, 1, 1);
    WriteAt("abcd", 0x1F, 78, 24);
    EXPECT_EQ(Cells(Row(24), 78, 3), "abc");
    EXPECT_EQ(Cells(Row(25), 1, 1), "d");
    // The last cell of the screen takes a character without scrolling; the next one scrolls.
    WriteAt("Z", 0x1F, 80, 25);
    EXPECT_EQ(Cells(Row(1), 1, 3), "TOP");
    WriteAt("YX", 0x4E, 80, 25);
    EXPECT_EQ(Cells(Row(24), 80, 1), "Y");
    EXPECT_EQ(Cells(Row(25), 1, 1), "X");
    EXPECT_EQ(Attrs(25).substr(2, 2), "4E") << "the new row is filled in the current attribute";
    EXPECT_NE(Cells(Row(1), 1, 3), "TOP");
}

TEST_F(ScreenTest, ControlCharactersActAsOnATerminal) {
    WriteAt("ab\bX\rY\nZ\a", 0x07, 5, 3);
    EXPECT_EQ(Cells(Row(3), 5, 3), "aX ") << "backspace moved back over the b";
    EXPECT_EQ(Cells(Row(3), 1, 1), "Y");
    EXPECT_EQ(Cells(Row(4), 2, 1), "Z");
    EXPECT_EQ(pc.screen.bells, 1);
}

TEST_F(ScreenTest, PadAndRepeat) {
    const auto padded = [](const char* text, int width, bool padRight) {
        Text result = text;
        PadText(result, width, padRight);
        return Str(result);
    };
    EXPECT_EQ(padded("abc", 2, true), "abc");
    EXPECT_EQ(padded("ab", 4, true), "ab  ");
    EXPECT_EQ(padded("ab", 4, false), "  ab");
    EXPECT_EQ(padded("ab", 300, true).size(), 255u) << "a full text ends the padding";
    const auto repeated = [](int n) {
        Text result = "ab";
        AppendRepeated(result, n, 'x');
        return Str(result);
    };
    EXPECT_EQ(repeated(0), "ab");
    EXPECT_EQ(repeated(-3), "ab");
    EXPECT_EQ(repeated(3), "abxxx");
    EXPECT_EQ(SmallerByte(200, 100), 100);
    EXPECT_EQ(SmallerByte(3, 7), 3);
}

TEST_F(ScreenTest, FramedBoxWithShadow) {
    ClearScreen(0x1F);
    DrawBox(0x70, 3, 2, 6, 4, true, true);
    EXPECT_EQ(Cells(Row(2), 1, 10), "  ┌────┐  ");
    EXPECT_EQ(Cells(Row(3), 1, 10), "  │    │  ");
    EXPECT_EQ(Cells(Row(4), 1, 10), "  │    │  ");
    EXPECT_EQ(Cells(Row(5), 1, 10), "  └────┘  ");
    EXPECT_EQ(Attrs(2).substr(0, 20), "1F1F7070707070701F1F") << "the top row has no shadow";
    EXPECT_EQ(Attrs(3).substr(0, 20), "1F1F707070707070081F");
    EXPECT_EQ(Attrs(5).substr(0, 20), "1F1F707070707070081F");
    EXPECT_EQ(Attrs(6).substr(0, 20),
              "1F1F1F010101010101"
              "1F");
    EXPECT_EQ(platform::ConsoleGetAttribute(), 0x01);
}

TEST_F(ScreenTest, BoxEdgeCases) {
    ClearScreen(0x07);
    DrawBox(0x70, 1, 1, 2, 3, true, false);
    EXPECT_EQ(Cells(Row(1), 1, 3), "┌┐ ");
    EXPECT_EQ(Cells(Row(2), 1, 3), "││ ");
    EXPECT_EQ(Cells(Row(3), 1, 3), "└┘ ");
    DrawBox(0x70, 10, 10, 5, 2, false, true);
    EXPECT_EQ(Attrs(10).substr(18, 12), "707070707007") << "height 2: no shadow beside the top";
    EXPECT_EQ(Attrs(11).substr(18, 12), "707070707008") << "but beside the bottom row";
    EXPECT_EQ(Attrs(12).substr(18, 12), "070101010101");
    DrawBox(0x70, 1, 20, 80, 3, true, false);
    EXPECT_EQ(
        Cells(Row(20), 1, 80), "┌" + [] {
            std::string line;
            for (int i = 0; i < 78; ++i)
                line += "─";
            return line;
        }() + "┐");
}

TEST_F(ScreenTest, ClearWindowCoversTheBoxAndItsShadow) {
    ClearScreen(0x07);
    const WindowRecord status = {0x30, 16, 6, 50, 3};
    DrawWindow(status);
    WriteInWindow(status, "Loading", 0, 2, 1);
    EXPECT_EQ(Cells(Row(7), 18, 7), "Loading");
    EXPECT_EQ(Attrs(7).substr(34, 2), "30");
    WriteInWindow(status, "!", 0xB0, 2, 1);
    EXPECT_EQ(Attrs(7).substr(34, 2), "B0");
    ClearWindow(status, 0x1F);
    for (int row = 5; row <= 10; ++row) {
        const std::string attrs = Attrs(row);
        for (int column = 14; column <= 68; ++column) {
            const bool inside = row >= 6 && row <= 9 && column >= 16 && column <= 66;
            EXPECT_EQ(attrs.substr((column - 1) * 2, 2), inside ? "1F" : "07")
                << "column " << column << " row " << row;
        }
    }
    ClearBlock(0x4E, 1, 1, 10, 255);
    EXPECT_EQ(Attrs(1).substr(0, 2), "07") << "height 255 writes nothing";
}

TEST_F(ScreenTest, MessageLineIsCentredInColumns2To79) {
    ClearScreen(0x07);
    ShowMessageLine("  ab  ", 0x4F);
    EXPECT_EQ(Row(25), " " + std::string(38, ' ') + "ab" + std::string(38, ' ') + " ");
    EXPECT_EQ(Attrs(25).substr(0, 4), "074F");
    EXPECT_EQ(Attrs(25).substr(156, 4), "4F07");
    ShowMessageLine("abc", 0x4F);
    EXPECT_EQ(Row(25).substr(1, 78), std::string(37, ' ') + "abc" + std::string(38, ' '));
}

TEST_F(ScreenTest, ClearScreenFillsInTheAttribute) {
    ClearScreen(0x1F);
    EXPECT_EQ(Attrs(13), std::string(160, 'F').replace(0, 160, [] {
        std::string s;
        for (int i = 0; i < 80; ++i)
            s += "1F";
        return s;
    }()));
    EXPECT_EQ(platform::ConsoleWhereX(), 1);
    EXPECT_EQ(platform::ConsoleWhereY(), 1);
}

TEST_F(ScreenTest, TonesAndBeeps) {
    for (uint8_t kind : {0, 1, 2, 3}) {
        Beep(kind);
    }
    PlayTone(1000, 100);
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 897 Hz 500 ms", "tone 897 Hz 500 ms",
                                                 "tone 3500 Hz 25 ms", "tone 1000 Hz 100 ms"}));
    EXPECT_EQ(pc.clock.now, 1125u);
}

TEST_F(ScreenTest, InsertModeShapes) {
    CursorRecord cursor = {9, 9, 4, 4};
    ToggleInsertMode(cursor);
    EXPECT_TRUE(CursorState.InsertMode);
    EXPECT_EQ(pc.screen.cursorStart, 0);
    EXPECT_EQ(pc.screen.cursorEnd, 7);
    EXPECT_EQ(cursor.row, 4) << "the position stays";
    ToggleInsertMode(cursor);
    EXPECT_FALSE(CursorState.InsertMode);
    EXPECT_EQ(pc.screen.cursorStart, 6);
    platform::ConsoleGotoXY(12, 7);
    CursorControl(CursorRead, cursor);
    EXPECT_EQ(cursor.startLine, 6);
    EXPECT_EQ(cursor.column, 12);
    EXPECT_EQ(cursor.row, 7);
}

}  // namespace
