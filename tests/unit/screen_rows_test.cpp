#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <tuple>

#include "core/install_definition.h"
#include "installer_fixture.h"
#include "platform/dos_files.h"

namespace {

// A character the installer never draws.
constexpr uint8_t EarlierText = 0x01;

// The screen a user may leave the installer: set as DOS's MODE sets it, every row holding
// earlier text.
struct UserScreen {
    const char* name;
    uint16_t scanLines;
    uint8_t fontHeight;
    int rows;
};

constexpr UserScreen UserScreens[] = {
    {"25 rows", 400, 16, 25},
    {"28 rows in the 14-line font", 400, 14, 28},
    {"43 rows at 350 scan lines in the 8-line font", 350, 8, 43},
    {"50 rows in the 8-line font", 400, 8, 50},
};

// How the program ends: the keys, whether a failing DOS call makes it a fatal I/O error, and the
// top row an orderly end leaves (the rest of the 25 blank).
struct End {
    const char* name;
    const char* keys;
    bool fatal;
    std::string topRow;
};

const End Ends[] = {
    {"a complete installation", "Enter Enter Enter", false, std::string(80, ' ')},
    {"Ctrl+Break", "Enter Break", false, "^C" + std::string(78, ' ')},
    {"a fatal I/O error", "Enter Enter Enter", true, std::string(80, ' ')},
};

void PrintTo(const UserScreen& user, std::ostream* out) {
    *out << user.name;
}
void PrintTo(const End& end, std::ostream* out) {
    *out << end.name;
}

class ScreenRowsTest : public InstallerFixture,
                       public ::testing::WithParamInterface<std::tuple<UserScreen, End>> {
  protected:
    ScreenRowsTest() {
        Definition.File(2).FileName = "";
        WriteFile(Disk(1) / "FILES.EXE", "files");
    }

    void LeaveScreen(const UserScreen& user) {
        pc.screen.scanLines = user.scanLines;
        pc.screen.SetMode();
        pc.screen.LoadRomFont(user.fontHeight);
        for (int row = 0; row < user.rows; ++row) {
            for (auto& cell : pc.screen.cells[row]) {
                cell = {EarlierText, 0x1E};
            }
        }
    }
};

TEST_P(ScreenRowsTest, TheRunDrawsOn25RowsAndEveryEndGivesTheUsersRowsBackBlankBelow) {
    const auto& [user, end] = GetParam();
    if (end.fatal) {
        // Going into the target directory fails.
        pc.disks.faults.push_back({"chdir", "C:\\QX650250", 0, platform::DosAccessDenied});
    }
    LeaveScreen(user);
    std::vector<int> rowsShown;
    bool earlierTextShown = false;
    pc.onInputRead = [&] {
        rowsShown.push_back(pc.screen.rows);
        for (const auto& line : pc.screen.cells) {
            for (const auto& cell : line) {
                earlierTextShown = earlierTextShown || cell.ch == EarlierText;
            }
        }
    };
    const auto ended = Install(end.keys);
    EXPECT_EQ(ended.kind,
              end.fatal ? sim::ProgramEnded::Kind::FatalError : sim::ProgramEnded::Kind::Exit);
    ASSERT_FALSE(rowsShown.empty());
    EXPECT_EQ(rowsShown, std::vector<int>(rowsShown.size(), 25));
    EXPECT_FALSE(earlierTextShown) << "the mode set blanks every row";
    EXPECT_EQ(pc.screen.rows, user.rows) << "the user's rows are back";
    EXPECT_EQ(pc.screen.fontHeight, user.fontHeight);
    const auto lines = pc.screen.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(user.rows));
    if (end.fatal) {
        EXPECT_NE(std::find_if(lines.begin(), lines.begin() + 25,
                               [](const std::string& line) {
                                   return line.rfind("Runtime error 5 at ", 0) == 0;
                               }),
                  lines.begin() + 25);
    } else {
        EXPECT_EQ(lines[0], end.topRow);
    }
    for (int row = end.fatal ? 26 : 2; row <= user.rows; ++row) {
        EXPECT_EQ(lines[row - 1], std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(Attrs(row), Repeat("07", 80)) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(UserScreensAndEnds, ScreenRowsTest,
                         ::testing::Combine(::testing::ValuesIn(UserScreens),
                                            ::testing::ValuesIn(Ends)),
                         [](const ::testing::TestParamInfo<ScreenRowsTest::ParamType>& info) {
                             std::string name = std::get<0>(info.param).name + std::string("_") +
                                                std::get<1>(info.param).name;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

}  // namespace
