// The simulated 80 by 25 text screen.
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
    Cell cells[25][80];
    uint8_t column = 1;  // 1..80
    uint8_t row = 1;     // 1..25; 26 while a wrap past the bottom-right cell is pending
    uint8_t attribute = 0x07;
    uint8_t cursorStart = 6;
    uint8_t cursorEnd = 7;
    int bells = 0;

    // One character as the console writes it.
    void Put(uint8_t ch);
    void Clear();
    void ClearToEndOfLine();
    void Scroll();

    const Cell& At(int column1, int row1) const { return cells[row1 - 1][column1 - 1]; }
    // Row 1..25 as UTF-8 text and as 80 two-digit hex attributes.
    std::string RowText(int row1) const;
    std::string RowAttributes(int row1) const;
    std::vector<std::string> Lines() const;
    std::vector<std::string> AttributeLines() const;
};

}  // namespace sim
