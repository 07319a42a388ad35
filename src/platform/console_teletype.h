// How a console writes one character at its cursor: every platform's console uses this, so
// that they wrap, scroll and act on control characters alike. A wrap past the bottom-right
// cell scrolls only when the next character arrives, so that writing the last cell of the
// screen leaves the screen in place.
#pragma once

#include <cstdint>

namespace platform {

struct TeletypeCursor {
    uint8_t column;  // 1..80
    uint8_t row;     // 1..25; 26 while a wrap past the bottom-right cell is pending
};

// Screen provides Bell(), Scroll() (up one row, the new row blank) and
// Store(column, row, ch) (in the current attribute).
template <typename Screen>
void TeletypePut(TeletypeCursor& cursor, Screen& screen, uint8_t ch) {
    switch (ch) {
        case 7:
            screen.Bell();
            return;
        case 8:
            if (cursor.column > 1) {
                --cursor.column;
            }
            return;
        case 10:
            if (cursor.row >= 25) {
                screen.Scroll();
                cursor.row = 25;
            } else {
                ++cursor.row;
            }
            return;
        case 13:
            cursor.column = 1;
            return;
        default:
            break;
    }
    if (cursor.row > 25) {
        screen.Scroll();
        cursor.row = 25;
    }
    screen.Store(cursor.column, cursor.row, ch);
    if (++cursor.column > 80) {
        cursor.column = 1;
        ++cursor.row;
    }
}

}  // namespace platform
