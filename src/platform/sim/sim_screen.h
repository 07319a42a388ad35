// The simulated text screen: the 80 by 25 cells the console draws, and the taller screen of a
// smaller font that a user may have set (28, 43 or 50 rows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

class Screen {
  public:
    static constexpr int MaxRows = 50;
    Cell cells[MaxRows][80];
    uint8_t column = 1;  // 1..80
    uint8_t row = 1;     // 1..25; 26 while a wrap past the bottom-right cell is pending
    uint8_t attribute = 0x07;
    uint8_t cursorStart = 6;
    uint8_t cursorEnd = 7;
    int bells = 0;
    // The text mode as a VGA BIOS keeps it: the scan lines of the screen (400, or 350 once
    // chosen for the next mode set, as for 43 rows), the height of the font in them, and the
    // rows they make.
    uint16_t scanLines = 400;
    uint8_t fontHeight = 16;
    uint8_t rows = 25;

    // One character as the console writes it.
    void Put(uint8_t ch);
    void Clear();
    void ClearToEndOfLine();
    void Scroll();
    // BIOS function 00h, the text mode set again: the mode's own font (16 lines, 14 at 350 scan
    // lines) and 25 rows, every cell blank in light grey, the cursor at the top left in lines 6
    // and 7 (which the BIOS draws in the font's last lines).
    void SetMode();
    // BIOS function 11h, a ROM font of 8, 14 or 16 lines: the rows counted again from the scan
    // lines, the cursor in the font's last two lines (one higher in a font of 14 or more); the
    // cells stay.
    void LoadRomFont(uint8_t height);

    const Cell& At(int column1, int row1) const { return cells[row1 - 1][column1 - 1]; }
    // A row (1..rows) as UTF-8 text and as 80 two-digit hex attributes.
    std::string RowText(int row1) const;
    std::string RowAttributes(int row1) const;
    // One line for each row shown.
    std::vector<std::string> Lines() const;
    std::vector<std::string> AttributeLines() const;
};

}  // namespace sim
