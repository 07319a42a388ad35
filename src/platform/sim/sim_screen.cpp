#include "platform/sim/sim_screen.h"

#include <cstdio>

#include "hosttext/cp437.h"
#include "hosttext/utf8.h"
#include "platform/console_teletype.h"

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

namespace {

struct TeletypeScreen {
    Screen& screen;
    void Bell() { ++screen.bells; }
    void Scroll() { screen.Scroll(); }
    void Store(uint8_t column, uint8_t row, uint8_t ch) {
        screen.cells[row - 1][column - 1] = Cell{ch, screen.attribute};
    }
};

}  // namespace

void Screen::Put(uint8_t ch) {
    platform::TeletypeCursor cursor{column, row};
    TeletypeScreen target{*this};
    platform::TeletypePut(cursor, target, ch);
    column = cursor.column;
    row = cursor.row;
}

// The console's 25 rows, as DOS's console clears them whatever the mode's rows.
void Screen::Clear() {
    for (int r = 0; r < 25; ++r) {
        for (auto& cell : cells[r]) {
            cell = Cell{' ', attribute};
        }
    }
    column = 1;
    row = 1;
}

void Screen::SetMode() {
    for (auto& line : cells) {
        for (auto& cell : line) {
            cell = Cell{};
        }
    }
    fontHeight = scanLines == 350 ? 14 : 16;
    rows = 25;
    attribute = 0x07;
    cursorStart = 6;
    cursorEnd = 7;
    column = 1;
    row = 1;
}

void Screen::LoadRomFont(uint8_t height) {
    fontHeight = height;
    rows = static_cast<uint8_t>(scanLines / height > MaxRows ? MaxRows : scanLines / height);
    const uint8_t bottom = height >= 14 ? height - 2 : height - 1;
    cursorStart = static_cast<uint8_t>(bottom - 1);
    cursorEnd = bottom;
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
        hosttext::AppendUtf8(out, hosttext::Cp437ToUnicode(cells[row1 - 1][c].ch));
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
    for (int r = 1; r <= rows; ++r) {
        lines.push_back(RowText(r));
    }
    return lines;
}

std::vector<std::string> Screen::AttributeLines() const {
    std::vector<std::string> lines;
    for (int r = 1; r <= rows; ++r) {
        lines.push_back(RowAttributes(r));
    }
    return lines;
}

}  // namespace sim
