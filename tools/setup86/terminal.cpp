/*
 * Shows the simulated PC's text screen through curses and turns terminal input into simulated
 * keystrokes, a pending break or diskette changes. The constructor prepares the colour pairs that
 * Draw later finds by number. Each Serve call then draws once, waits for at most one key and hands
 * it to Type. The SimPc is held by reference, so it must outlive this object.
 */
#include "terminal.h"

// Must come before the curses header, which otherwise may not declare get_wch, setcchar and
// mvadd_wch.
#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

#include <clocale>
#include <stdexcept>

#include "platform/sim/cp437.h"
#include "platform/sim/key_names.h"
#include "platform/sim/sim_pc.h"

namespace {

// PC colour numbers (blue is 1, red 4) to curses colours.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

Terminal::Terminal(sim::SimPc& pc) : pc_(pc) {
    // Curses takes its character encoding from the locale, so this precedes initscr; otherwise
    // line-drawing characters would not display properly.
    std::setlocale(LC_ALL, "");
    initscr();
    if (LINES < 25 || COLS < 80) {
        const int lines = LINES;
        const int columns = COLS;
        // The destructor does not run when a constructor throws, so the terminal is restored here.
        endwin();
        throw std::runtime_error("the terminal is " + std::to_string(columns) + " by " +
                                 std::to_string(lines) + "; the installer needs 80 by 25");
    }
    // Raw mode delivers Ctrl+C as character 3 instead of a signal, and Type turns it into a break.
    raw();
    noecho();
    keypad(stdscr, TRUE);
    // Waits only 25 ms after an Esc to see whether it begins a function key's sequence.
    set_escdelay(25);
    start_color();
    for (short background = 0; background < 8; ++background) {
        for (short foreground = 0; foreground < 8; ++foreground) {
            // Pairs run from 1 to 64 because curses keeps pair 0 for the default colours.
            init_pair(static_cast<short>(1 + background * 8 + foreground), CursesColour[foreground],
                      CursesColour[background]);
        }
    }
}

Terminal::~Terminal() {
    endwin();
}

void Terminal::Draw() {
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const sim::Cell& cell = pc_.screen.cells[row][column];
            // Attribute 0x1E has background 1 and foreground 6, so pair 15; its bit 3 adds bold,
            // which makes yellow. Bit 7 is blink, hence the mask on the background.
            const short pair = static_cast<short>(1 + ((cell.attr >> 4) & 7) * 8 + (cell.attr & 7));
            attr_t attributes = (cell.attr & 8) ? A_BOLD : A_NORMAL;
            if (cell.attr & 0x80) {
                attributes |= A_BLINK;
            }
            wchar_t glyph[2] = {static_cast<wchar_t>(sim::Cp437ToUnicode(cell.ch)), 0};
            cchar_t shown;
            setcchar(&shown, glyph, attributes, pair, nullptr);
            mvadd_wch(row, column, &shown);
        }
    }
    const bool hidden = (pc_.screen.cursorStart & 0x20) != 0;
    curs_set(hidden ? 0 : 1);
    // The simulated cursor counts from 1 and curses from 0; a row beyond 25 is held on the last
    // line.
    move(std::min<int>(pc_.screen.row, 25) - 1, pc_.screen.column - 1);
    refresh();
}

void Terminal::Type(int kind, unsigned int key) {
    auto named = [this](const char* name) { pc_.keyboard.Type(*sim::NamedKey(name)); };
    if (kind == KEY_CODE_YES) {
        switch (key) {
            case KEY_UP:
                named("Up");
                return;
            case KEY_DOWN:
                named("Down");
                return;
            case KEY_LEFT:
                named("Left");
                return;
            case KEY_RIGHT:
                named("Right");
                return;
            case KEY_HOME:
                named("Home");
                return;
            case KEY_END:
                named("End");
                return;
            case KEY_PPAGE:
                named("PgUp");
                return;
            case KEY_NPAGE:
                named("PgDn");
                return;
            case KEY_IC:
                named("Ins");
                return;
            case KEY_DC:
                named("Del");
                return;
            case KEY_BTAB:
                named("ShiftTab");
                return;
            case KEY_BACKSPACE:
                named("BkSp");
                return;
            case KEY_ENTER:
                named("Enter");
                return;
            case KEY_F(11): {
                // F11 puts the next diskette of the set in the drive; F12 takes it out.
                auto& drive = pc_.disks.Get(pc_.scriptDrive);
                const int count = static_cast<int>(drive.diskettes.size());
                if (count > 0) {
                    // Wraps around the set: with three diskettes, 2 is followed by 3 and 3 by 1.
                    // An empty drive continues from the remembered number.
                    lastDiskette_ = drive.inserted == 0 ? lastDiskette_ % count + 1
                                                        : drive.inserted % count + 1;
                    pc_.disks.Insert(pc_.scriptDrive, lastDiskette_);
                }
                return;
            }
            case KEY_F(12):
                // Saved before the drive is emptied. A second F12 saves 0, after which F11 inserts
                // diskette 1.
                lastDiskette_ = pc_.disks.Get(pc_.scriptDrive).inserted;
                pc_.disks.Insert(pc_.scriptDrive, 0);
                return;
            default:
                if (key >= static_cast<unsigned>(KEY_F(1)) &&
                    key <= static_cast<unsigned>(KEY_F(10))) {
                    named(("F" + std::to_string(key - KEY_F(0))).c_str());
                }
                return;
        }
    }
    switch (key) {
        case '\n':
        case '\r':
            named("Enter");
            return;
        case 27:
            named("Esc");
            return;
        case '\t':
            named("Tab");
            return;
        case 127:
        case 8:
            named("BkSp");
            return;
        case 3:
            pc_.breakPending = true;
            return;  // Ctrl+C stands for Ctrl+Break
        default:
            break;
    }
    uint8_t ch = 0;
    // Other control characters go in as their bare code; characters that code page 437 lacks are
    // dropped.
    if (key < 32) {
        pc_.keyboard.Type(static_cast<uint16_t>(key));
    } else if (sim::UnicodeToCp437(key, &ch)) {
        pc_.keyboard.Type(sim::CharacterKey(ch));
    }
}

void Terminal::Serve(int milliseconds) {
    Draw();
    // Curses blocks on a negative timeout, while 0 would return at once. A pause that runs out
    // yields ERR, and a key ends it early.
    timeout(milliseconds == 0 ? -1 : milliseconds);
    wint_t key = 0;
    const int kind = get_wch(&key);
    if (kind != ERR) {
        Type(kind, static_cast<unsigned int>(key));
    }
}
