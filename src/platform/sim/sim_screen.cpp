#include "platform/sim/sim_screen.h"

#include <cstdio>

#include "platform/sim/cp437.h"

namespace sim {

void Screen::Scroll() {
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 80; ++c) {
            cells[r][c] = cells[r + 1][c];
        }
    }
    for (int c = 0; c < 80; ++c) {
        cells[24][c] = Cell{' ', attribute};
    }
}

void Screen::Put(uint8_t ch) {
    switch (ch) {
        case 7:
            ++bells;
            return;
        case 8:
            if (column > 1) {
                --column;
            }
            return;
        case 10:
            if (row >= 25) {
                Scroll();
                row = 25;
            } else {
                ++row;
            }
            return;
        case 13:
            column = 1;
            return;
        default:
            break;
    }
    // A wrap past the bottom-right cell scrolls only when the next character arrives, so that
    // writing the last cell of the screen leaves it in place.
    if (row > 25) {
        Scroll();
        row = 25;
    }
    cells[row - 1][column - 1] = Cell{ch, attribute};
    if (++column > 80) {
        column = 1;
        ++row;
    }
}

void Screen::Clear() {
    for (auto& line : cells) {
        for (auto& cell : line) {
            cell = Cell{' ', attribute};
        }
    }
    column = 1;
    row = 1;
}

void Screen::ClearToEndOfLine() {
    if (row > 25) {
        return;
    }
    for (int c = column; c <= 80; ++c) {
        cells[row - 1][c - 1] = Cell{' ', attribute};
    }
}

std::string Screen::RowText(int row1) const {
    std::string out;
    for (int c = 0; c < 80; ++c) {
        AppendUtf8(out, Cp437ToUnicode(cells[row1 - 1][c].ch));
    }
    return out;
}

std::string Screen::RowAttributes(int row1) const {
    std::string out;
    char hex[3];
    for (int c = 0; c < 80; ++c) {
        std::snprintf(hex, sizeof hex, "%02X", cells[row1 - 1][c].attr);
        out += hex;
    }
    return out;
}

std::vector<std::string> Screen::Lines() const {
    std::vector<std::string> lines;
    for (int r = 1; r <= 25; ++r) {
        lines.push_back(RowText(r));
    }
    return lines;
}

std::vector<std::string> Screen::AttributeLines() const {
    std::vector<std::string> lines;
    for (int r = 1; r <= 25; ++r) {
        lines.push_back(RowAttributes(r));
    }
    return lines;
}

}  // namespace sim
