// The text console written straight to video memory, with the BIOS cursor following it.
#include "platform/console.h"

#include "platform/console_teletype.h"

#include "platform/bios_keyboard.h"
#include "platform/dos/dos_registers.h"
#include "platform/dos/dos_state.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

// These start values hold until ConsoleStartup replaces them with what the BIOS reports.
uint16_t videoSegment = 0xB800;
uint16_t pageOffset = 0;
uint8_t activePage = 0;
uint8_t attribute = 0x07;
uint8_t column = 1;
uint8_t row = 1;  // 26 while a wrap past the bottom-right cell is pending

// Two bytes per cell, 160 per row: column 3 of row 2 lies (80 + 2) * 2 = 164 bytes past
// pageOffset.
uint16_t CellOffset(int cellColumn, int cellRow) {
    return static_cast<uint16_t>(pageOffset + ((cellRow - 1) * 80 + (cellColumn - 1)) * 2);
}

void Poke(int cellColumn, int cellRow, uint8_t ch) {
    dos::PokeWord(videoSegment, CellOffset(cellColumn, cellRow),
                  static_cast<uint16_t>(ch | (attribute << 8)));
}

// The BIOS counts from 0, and a pending wrap (row 26) is shown on row 25, so the cursor never
// leaves the screen.
void SyncCursor() {
    dos::Registers& r = dos::StartRegisters(0x0200);
    r.bx = static_cast<uint16_t>(activePage << 8);
    r.dx = static_cast<uint16_t>(((row > 25 ? 25 : row) - 1) << 8 | (column - 1));
    dos::Interrupt<0x10>(r);
}

// Cells are copied in ascending order, so each is read before the copy overwrites it; the reverse
// order would smear the bottom row upwards.
void ScrollUp() {
    for (int cell = 0; cell < 24 * 80; ++cell) {
        dos::PokeWord(
            videoSegment, static_cast<uint16_t>(pageOffset + cell * 2),
            dos::PeekWord(videoSegment, static_cast<uint16_t>(pageOffset + (cell + 80) * 2)));
    }
    for (int c = 1; c <= 80; ++c) {
        Poke(c, 25, ' ');
    }
}

struct VideoMemory {
    void Bell() {
        dos::Registers& r = dos::StartRegisters(0x0E07);
        r.bx = static_cast<uint16_t>(activePage << 8);
        dos::Interrupt<0x10>(r);
    }
    void Scroll() { ScrollUp(); }
    void Store(uint8_t cellColumn, uint8_t cellRow, uint8_t ch) { Poke(cellColumn, cellRow, ch); }
};

// Moves only the variables, not the BIOS cursor: callers run SyncCursor once after their last
// character.
void Put(uint8_t ch) {
    platform::TeletypeCursor cursor{column, row};
    VideoMemory screen;
    platform::TeletypePut(cursor, screen, ch);
    column = cursor.column;
    row = cursor.row;
}

}  // namespace

namespace dos {

// A graphics mode gives way to the colour text mode, and a text mode is set again when asked;
// the attribute under the cursor, without its blink bit, becomes the current one.
void ConsoleStartup(bool setAgain) {
    Registers& r = StartRegisters(0x0F00);
    Interrupt<0x10>(r);
    const uint8_t mode = r.ax & 0x7F;
    const bool graphics = mode > 3 && mode != 7;
    if (graphics || setAgain) {
        StartRegisters(graphics ? 3 : mode);
        Interrupt<0x10>(r);
        StartRegisters(0x0F00);
        Interrupt<0x10>(r);
    }
    activePage = static_cast<uint8_t>(r.bx >> 8);
    videoSegment = (r.ax & 0x7F) == 7 ? 0xB000 : 0xB800;
    pageOffset = PeekWord(0x0040, 0x004E);
    StartRegisters(0x0300);
    r.bx = static_cast<uint16_t>(activePage << 8);
    Interrupt<0x10>(r);
    row = static_cast<uint8_t>((r.dx >> 8) + 1);
    column = static_cast<uint8_t>((r.dx & 0xFF) + 1);
    StartRegisters(0x0800);
    r.bx = static_cast<uint16_t>(activePage << 8);
    Interrupt<0x10>(r);
    attribute = static_cast<uint8_t>((r.ax >> 8) & 0x7F);
}

// A Ctrl+Break noted by the BIOS handler: the keyboard buffer is emptied and the program ends
// with 255; its end runs the program's break action and writes the break mark.
bool InsideChildRequest = false;
bool EndingOnBreak = false;

void CheckBreak() {
    // While InsideChildRequest is set, BreakPending stays set, so a later check still acts on it.
    if (BreakPending == 0 || InsideChildRequest) {
        return;
    }
    // Cleared before the loop because BiosKeyWaiting and BiosReadKey call CheckBreak themselves;
    // left set, it would recurse without end.
    BreakPending = 0;
    uint16_t key = 0;
    while (platform::BiosKeyWaiting(&key)) {
        platform::BiosReadKey();
    }
    EndingOnBreak = true;
    platform::ExitProgram(255);
}

// Goes through Put rather than ConsoleWrite, so no break check can start another exit from here.
void WriteBreakMark() {
    const uint8_t mark[4] = {'^', 'C', 13, 10};
    for (uint8_t ch : mark) {
        Put(ch);
    }
    SyncCursor();
}

}  // namespace dos

namespace platform {

void VideoGetCursor(uint8_t* startLine, uint8_t* endLine, uint8_t* row, uint8_t* column) {
    dos::Registers& r = dos::StartRegisters(0x0300);
    r.bx = static_cast<uint16_t>(activePage << 8);
    dos::Interrupt<0x10>(r);
    *startLine = static_cast<uint8_t>(r.cx >> 8);
    *endLine = static_cast<uint8_t>(r.cx & 0xFF);
    *row = static_cast<uint8_t>(r.dx >> 8);
    *column = static_cast<uint8_t>(r.dx & 0xFF);
}

void VideoSetModeAgain() {
    dos::ConsoleStartup(true);
}

void ConsoleSetAttribute(uint8_t value) {
    attribute = value;
}
uint8_t ConsoleGetAttribute() {
    return attribute;
}

// A position outside the screen is ignored whole, leaving the cursor where it was; a valid one
// also drops a pending wrap.
void ConsoleGotoXY(uint8_t x, uint8_t y) {
    if (x >= 1 && x <= ScreenColumns && y >= 1 && y <= ScreenRows) {
        column = x;
        row = y;
        SyncCursor();
    }
}

uint8_t ConsoleWhereX() {
    return column;
}
// A pending wrap reads as row 25, so going back to a position read then loses the scroll that was
// due.
uint8_t ConsoleWhereY() {
    return row > ScreenRows ? ScreenRows : row;
}

void ConsoleWrite(const uint8_t* chars, uint16_t length) {
    dos::CheckBreak();
    for (uint16_t i = 0; i < length; ++i) {
        Put(chars[i]);
    }
    SyncCursor();
}

void ConsoleClearScreen() {
    dos::CheckBreak();
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            Poke(c, r, ' ');
        }
    }
    column = 1;
    row = 1;
    SyncCursor();
}

// During a pending wrap there is no row 26 to blank, and poking there would write past the page's
// 25 rows. The cursor stays put.
void ConsoleClearToEndOfLine() {
    if (row > 25) {
        return;
    }
    for (int c = column; c <= 80; ++c) {
        Poke(c, row, ' ');
    }
}

}  // namespace platform
