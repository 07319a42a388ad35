// The 80 by 25 text console: cells of a character and an attribute, a current attribute and a
// cursor. Positions count from 1. Writing wraps at column 80 and scrolls at the bottom; the
// characters 7, 8, 10 and 13 are bell, backspace, line feed and carriage return. A pending
// Ctrl+Break ends the program at the next write or keyboard read.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t ScreenColumns = 80;
constexpr uint8_t ScreenRows = 25;

void ConsoleSetAttribute(uint8_t attribute);
uint8_t ConsoleGetAttribute();
void ConsoleGotoXY(uint8_t column, uint8_t row);
uint8_t ConsoleWhereX();
uint8_t ConsoleWhereY();
void ConsoleWrite(const uint8_t* chars, uint16_t length);
// Fills the screen with blanks in the current attribute; the cursor goes to (1, 1).
void ConsoleClearScreen();
// Blanks from the cursor to the end of its row in the current attribute.
void ConsoleClearToEndOfLine();

}  // namespace platform
