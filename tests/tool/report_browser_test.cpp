// The report as a browser draws it: Debian's chromium renders it headless to a PNG, and the
// picture is looked at where the installer's screen has known colours.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/report.h"
#include "run/simulated_run.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb Blue{0x00, 0x00, 0xAA};
constexpr Rgb Grey{0xAA, 0xAA, 0xAA};
constexpr Rgb Red{0xAA, 0x00, 0x00};
constexpr Rgb White{0xFF, 0xFF, 0xFF};
constexpr Rgb Magenta{0xFF, 0x00, 0xFF};
constexpr Rgb Page{0x30, 0x30, 0x30};  // the report's background, no colour of the screen

// Allows each channel to be off by up to 11, so slight differences in drawing do not matter: 0xA0
// still counts as 0xAA, 0x9E does not. The colours above lie much further apart than that in at
// least one channel.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

// Writes a colour as # and six hex digits for the failure messages. With the closing zero that
// fills the eight bytes exactly, which holds while each channel is within 0 to 255.
std::string Name(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Reads a PNG into packed RGB bytes. When the file cannot be opened or decoded, width and height
// stay 0, so a caller checks the width before it asks for a pixel.
class Picture {
  public:
    explicit Picture(const fs::path& png) {
        // libpng wants the structure zeroed and its version set before the first call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&image, png.c_str()) == 0) {
            return;
        }
        image.format = PNG_FORMAT_RGB;
        pixels_.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows without padding, which the arithmetic in At depends on.
        if (png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr) == 0) {
            pixels_.clear();
            return;
        }
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
    }
    // x and y count from 0 and must lie inside the picture. In one 900 pixels wide, x 5 and y 2
    // start at byte (2 * 900 + 5) * 3 = 5415.
    Rgb At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
    }
    int width = 0;
    int height = 0;

  private:
    std::vector<uint8_t> pixels_;
};

// Where a drawn 80 by 25 screen lies: found by its blue top row, measured down its left edge
// to the page's own grey.
struct ScreenBox {
    int left = 0;
    int top = 0;
    double cellWidth = 0;
    double rowHeight = 0;
    // Columns and rows count from 1 and a whole number gives the middle of its cell: with cells 9
    // wide, column 1 is 4 pixels in. A half gives an edge, so Y(1.5) is where row 1 ends.
    int X(double column) const { return left + static_cast<int>((column - 0.5) * cellWidth); }
    int Y(double row) const { return top + static_cast<int>((row - 0.5) * rowHeight); }
};

// Scans line by line from the given corner for an unbroken blue run of at least 600 pixels, which
// is 7.5 per column; shorter blue stretches are passed over. A run of 720 that ends at x 749 gives
// a left edge of 30 and cells 9 wide. Without such a run the result is empty.
std::optional<ScreenBox> FindScreen(const Picture& picture, int fromX, int fromY = 0) {
    for (int y = fromY; y < picture.height; ++y) {
        for (int x = fromX, run = 0; x < picture.width; ++x) {
            run = Near(picture.At(x, y), Blue) ? run + 1 : 0;
            // The test for the last column comes first, so that At is not asked for a pixel beyond
            // the picture.
            const bool ends = x + 1 == picture.width || !Near(picture.At(x + 1, y), Blue);
            if (run >= 600 && ends) {
                ScreenBox box;
                box.left = x - run + 1;
                box.top = y;
                box.cellWidth = run / 80.0;
                int bottom = y;
                // Walks down one pixel inside the left edge until the page's grey, so any colour
                // of the screen may stand in column 1.
                while (bottom + 1 < picture.height &&
                       !Near(picture.At(box.left + 1, bottom + 1), Page)) {
                    ++bottom;
                }
                box.rowHeight = (bottom - y + 1) / 25.0;
                return box;
            }
        }
    }
    return std::nullopt;
}

// The browser's picture of a page of the given width.
Picture Render(const fs::path& page, const fs::path& dir, int width) {
    const fs::path png = dir / (page.stem().string() + ".png");
    const std::string command =
        "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir='" +
        (dir / "profile").string() + "' --window-size=" + std::to_string(width) +
        ",800 --screenshot='" + png.string() + "' 'file://" + page.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Picture(png);
}

class ReportInABrowser : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "chromium is not installed: the report is not drawn in a browser";
        }
        dir_ = fs::temp_directory_path() / ("setup86-report-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "c");
    }
    // SETUP86_KEEP keeps the pages and their pictures to look at.
    void TearDown() override {
        // After a skipped SetUp dir_ is still empty, and there is nothing to remove.
        if (!dir_.empty() && std::getenv("SETUP86_KEEP") == nullptr) {
            fs::remove_all(dir_);
        }
    }
    fs::path dir_;
};

// Runs the installer on the simulated PC, draws its report and checks chosen cells by colour. Then
// the same run is compared with an altered copy of itself, so the differences to expect are known.
TEST_F(ReportInABrowser, TheDemoScreensShowAsTheyLooked) {
    const fs::path disks = fs::path(SCENARIOS_DIR) / "default_two_diskettes" / "disks";
    RunOptions options;
    options.drives['C'] = (dir_ / "c").string();
    options.disks['A'] = {(disks / "1").string(), (disks / "2").string()};
    options.keys = "Enter disk=0 disk=2 Enter Enter";
    options.report = (dir_ / "run.html").string();
    RunRecord run;
    ASSERT_EQ(RunInstaller(options, &run), 0);

    const Picture picture = Render(*options.report, dir_, 900);
    ASSERT_GT(picture.width, 0) << "no picture of the report";
    const std::optional<ScreenBox> screen = FindScreen(picture, 0);
    ASSERT_TRUE(screen) << "no blue 80-column screen in the picture";
    EXPECT_NEAR(screen->rowHeight / screen->cellWidth, 2.0, 0.3) << "cells of a text screen";
    // The title bar: a white line across blue in row 1; the target field grey on row 3; the
    // footer's red bar on row 25, from column 2.
    bool line = false;
    // From the top of the screen to Y(1.5) is the whole of row 1; the line may lie at any height
    // in it.
    for (int y = screen->top; y < screen->Y(1.5); ++y) {
        line = line || Near(picture.At(screen->X(5), y), White);
    }
    EXPECT_TRUE(line) << "no line of the title bar";
    EXPECT_TRUE(Near(picture.At(screen->X(5), screen->top + 1), Blue));
    const struct {
        int column;
        int row;
        Rgb colour;
    } cells[] = {{40, 2, Blue}, {70, 3, Grey}, {1, 25, Blue}, {5, 25, Red}, {5, 18, Blue}};
    for (const auto& cell : cells) {
        const Rgb seen = picture.At(screen->X(cell.column), screen->Y(cell.row));
        EXPECT_TRUE(Near(seen, cell.colour)) << "column " << cell.column << ", row " << cell.row
                                             << ": " << Name(seen) << ", not " << Name(cell.colour);
    }

    // Side by side with one cell changed, that cell is marked on both screens and no other.
    RunRecord dosbox = run;
    dosbox.screens[0].screen.cells[19][59] = {' ', 0x1F};
    // The indices count from 0: this is row 20, column 59.
    dosbox.screens[0].screen.cells[19][58] = {'X', 0x1F};
    const fs::path comparison = dir_ / "comparison.html";
    WriteReportFile(comparison.string(), ReportPage("setup86 dosbox", run, &dosbox));
    const Picture pair = Render(comparison, dir_, 1700);
    const std::optional<ScreenBox> left = FindScreen(pair, 0);
    ASSERT_TRUE(left);
    // Starts beyond the last column of the left screen, on its top line, so the left screen cannot
    // be found a second time.
    const std::optional<ScreenBox> right =
        FindScreen(pair, left->left + static_cast<int>(80 * left->cellWidth) + 1, left->top);
    ASSERT_TRUE(right) << "no second screen beside the first";
    EXPECT_EQ(right->top, left->top);
    for (const ScreenBox& box : {*left, *right}) {
        // 58 cells lie left of column 59, so this is one pixel inside its left edge, where the
        // mark's frame runs. The middle of the cell would show the letter or its background.
        const int edge = box.left + static_cast<int>(58 * box.cellWidth) + 1;
        EXPECT_TRUE(Near(pair.At(edge, box.Y(20)), Magenta))
            << "the changed cell at x " << edge << ": " << Name(pair.At(edge, box.Y(20)));
        // The same spot in column 51, which was not changed and must have no frame.
        const int same = box.left + static_cast<int>(50 * box.cellWidth) + 1;
        EXPECT_TRUE(Near(pair.At(same, box.Y(20)), Blue)) << Name(pair.At(same, box.Y(20)));
    }
}

}  // namespace
