#include "run/terminal.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hosttext/cp437.h"
#include "platform/sim/key_names.h"
#include "platform/sim/sim_pc.h"

namespace {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// PC colour numbers (blue is 1, red 4) to curses colours.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's own buttons as the mouse driver's button bits (left 1, right 2, middle 4).
struct ButtonBits {
    mmask_t pressed;
    mmask_t released;
    uint16_t bit;
};
constexpr ButtonBits Buttons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, 1},
                                  {BUTTON3_PRESSED, BUTTON3_RELEASED, 2},
                                  {BUTTON2_PRESSED, BUTTON2_RELEASED, 4}};

// The terminal's keys that are keys of the PC, with the names a key script gives them.
struct TerminalKey {
    bool function;  // a function key of curses (KEY_UP, ...), else a character
    unsigned int key;
    const char* name;
};
constexpr TerminalKey PcKeys[] = {
    {true, KEY_UP, "Up"},       {true, KEY_DOWN, "Down"},     {true, KEY_LEFT, "Left"},
    {true, KEY_RIGHT, "Right"}, {true, KEY_HOME, "Home"},     {true, KEY_END, "End"},
    {true, KEY_PPAGE, "PgUp"},  {true, KEY_NPAGE, "PgDn"},    {true, KEY_IC, "Ins"},
    {true, KEY_DC, "Del"},      {true, KEY_BTAB, "ShiftTab"}, {true, KEY_BACKSPACE, "BkSp"},
    {true, KEY_ENTER, "Enter"}, {true, KEY_F(1), "F1"},       {true, KEY_F(2), "F2"},
    {true, KEY_F(3), "F3"},     {true, KEY_F(4), "F4"},       {true, KEY_F(5), "F5"},
    {true, KEY_F(6), "F6"},     {true, KEY_F(7), "F7"},       {true, KEY_F(8), "F8"},
    {true, KEY_F(9), "F9"},     {true, KEY_F(10), "F10"},     {false, '\n', "Enter"},
    {false, '\r', "Enter"},     {false, 27, "Esc"},           {false, '\t', "Tab"},
    {false, 127, "BkSp"},       {false, 8, "BkSp"},
};

// Motion reporting, also with no button down, where the terminal has it (xterm's mode 1003).
constexpr char AnyMotionOn[] = "\033[?1003h";
constexpr char AnyMotionOff[] = "\033[?1003l";

// A button change as a key script writes it.
std::string ButtonName(uint16_t bits) {
    switch (bits) {
        case 1:
            return "left";
        case 2:
            return "right";
        case 4:
            return "middle";
        default:
            return "both";
    }
}

}  // namespace

Terminal::Terminal(sim::SimPc& pc) : pc_(pc) {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    start_color();
    for (short background = 0; background < 8; ++background) {
        for (short foreground = 0; foreground < 8; ++foreground) {
            init_pair(static_cast<short>(1 + background * 8 + foreground), CursesColour[foreground],
                      CursesColour[background]);
        }
    }
    // Without a mouse driver the terminal keeps its mouse for itself (to select text).
    if (pc_.mouse.driverInstalled) {
        mmask_t events = REPORT_MOUSE_POSITION;
        for (const ButtonBits& button : Buttons) {
            events |= button.pressed | button.released;
        }
        mousemask(events, nullptr);
        // Presses and releases as they come, not made into clicks after a delay.
        mouseinterval(0);
        mouse_ = has_mouse();
        if (mouse_) {
            std::fputs(AnyMotionOn, stdout);
            std::fflush(stdout);
        }
    }
}

Terminal::~Terminal() {
    if (mouse_) {
        std::fputs(AnyMotionOff, stdout);
        std::fflush(stdout);
    }
    endwin();
}

bool Terminal::Fits() const {
    return LINES >= ScreenRows && COLS >= ScreenColumns;
}

void Terminal::Draw() {
    if (!Fits()) {
        DrawNotice();
        return;
    }
    DrawScreen();
    if (LINES > ScreenRows) {
        DrawStatusLine();
    }
    const bool hidden = (pc_.screen.cursorStart & 0x20) != 0;
    curs_set(hidden ? 0 : 1);
    move(std::min<int>(pc_.screen.row, ScreenRows) - 1, pc_.screen.column - 1);
    refresh();
}

void Terminal::DrawScreen() {
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const sim::Cell& cell = pc_.screen.cells[row][column];
            const short pair = static_cast<short>(1 + ((cell.attr >> 4) & 7) * 8 + (cell.attr & 7));
            attr_t attributes = (cell.attr & 8) ? A_BOLD : A_NORMAL;
            if (cell.attr & 0x80) {
                attributes |= A_BLINK;
            }
            wchar_t glyph[2] = {static_cast<wchar_t>(hosttext::Cp437ToUnicode(cell.ch)), 0};
            cchar_t shown;
            setcchar(&shown, glyph, attributes, pair, nullptr);
            mvadd_wch(row, column, &shown);
        }
    }
}

// Below the screen: what each diskette drive holds, the keys that change it, and the last
// event of the log.
void Terminal::DrawStatusLine() {
    std::string line;
    for (const auto& [number, drive] : pc_.disks.drives) {
        if (!drive.removable || drive.diskettes.empty()) {
            continue;
        }
        const char letter = static_cast<char>('A' + number - 1);
        line += std::string(1, letter) + ": ";
        const std::string count = std::to_string(drive.diskettes.size());
        std::string holds = drive.inserted == 0
                                ? std::string("empty")
                                : "diskette " + std::to_string(drive.inserted) + " of " + count;
        // As wide as the widest it can be, so that the buttons after it stay under the pointer.
        holds.resize(std::max(holds.size(), ("diskette " + count + " of " + count).size()), ' ');
        line += holds;
        if (letter == pc_.scriptDrive) {
            line += " ";
            nextButton_ = {static_cast<int>(line.size()), 0};
            line += "[F11 next]";
            nextButton_.second = static_cast<int>(line.size());
            line += " ";
            outButton_ = {static_cast<int>(line.size()), 0};
            line += "[F12 out]";
            outButton_.second = static_cast<int>(line.size());
        }
        line += "  ";
    }
    line += "Ctrl+C break";
    if (!pc_.log.empty()) {
        line += "  | " + pc_.log.back();
    }
    // The line is code page 437, as the log is; the last column stays free so that nothing
    // scrolls when it is the terminal's last row.
    std::wstring shown;
    for (unsigned char ch : line) {
        shown += static_cast<wchar_t>(hosttext::Cp437ToUnicode(ch));
    }
    attrset(A_REVERSE);
    mvaddnwstr(ScreenRows, 0, shown.c_str(), COLS - 1);
    clrtoeol();
    attrset(A_NORMAL);
}

void Terminal::DrawNotice() {
    erase();
    const std::string lines[] = {"The terminal is " + std::to_string(COLS) + " by " +
                                     std::to_string(LINES) + "; the installer needs 80 by 25.",
                                 "Make the terminal larger: the installer waits until then."};
    int row = LINES / 2 - 1;
    for (const std::string& text : lines) {
        const int column = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
        mvaddnstr(std::max(row++, 0), column, text.c_str(), COLS - column);
    }
    curs_set(0);
    refresh();
}

void Terminal::Act(const std::string& action) {
    if (pc_.onAction) {
        pc_.onAction(action);
    }
}

// As a disk= token does: the screen the change was made at, and then the change in the log.
void Terminal::ChangeDiskette(int n) {
    Act("disk=" + std::to_string(n));
    if (pc_.onInputRead) {
        pc_.onInputRead();
    }
    pc_.disks.Insert(pc_.scriptDrive, n);
    pc_.Log("disk " + std::to_string(n));
}

// F11 puts the next diskette of the set in the drive; F12 takes it out.
void Terminal::NextDiskette() {
    auto& drive = pc_.disks.Get(pc_.scriptDrive);
    const int count = static_cast<int>(drive.diskettes.size());
    if (count > 0) {
        lastDiskette_ =
            drive.inserted == 0 ? lastDiskette_ % count + 1 : drive.inserted % count + 1;
        ChangeDiskette(lastDiskette_);
    }
}

void Terminal::TakeDisketteOut() {
    const int inserted = pc_.disks.Get(pc_.scriptDrive).inserted;
    if (inserted != 0) {
        lastDiskette_ = inserted;
        ChangeDiskette(0);
    }
}

void Terminal::Type(int kind, unsigned int key) {
    const bool function = kind == KEY_CODE_YES;
    for (const TerminalKey& named : PcKeys) {
        if (named.function == function && named.key == key) {
            pc_.keyboard.Type(*sim::NamedKey(named.name));
            Act(named.name);
            return;
        }
    }
    if (function) {
        if (key == KEY_MOUSE) {
                ReadMouseEvent();
        } else if (key == KEY_F(11)) {
                NextDiskette();
        } else if (key == KEY_F(12)) {
                TakeDisketteOut();
                }
                return;
        }
    if (key == 3) {
            pc_.breakPending = true;
            Act("Break");
            return;  // Ctrl+C stands for Ctrl+Break
    }
    uint8_t ch = 0;
    if (key < 32) {
        pc_.keyboard.Type(static_cast<uint16_t>(key));
        Act("Ctrl+" + std::string(1, static_cast<char>('@' + key)));
    } else if (hosttext::UnicodeToCp437(key, &ch)) {
        pc_.keyboard.Type(sim::CharacterKey(ch));
        std::string typed = hosttext::Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
        Act(typed == "'" ? "''''" : "'" + typed + "'");
    }
}

// The terminal reports where the pointer is; over the installer's screen the mouse moves by
// the cells it went since the last report, and a button changes after that motion, at the next
// round. Off the screen the pointer is the terminal's: the status line's buttons take its
// clicks, and it comes back onto the screen without a jump.
void Terminal::ReadMouseEvent() {
    // Reports that come together are queued, and curses hands them out newest first.
    std::vector<MEVENT> events;
    MEVENT queued;
    while (getmouse(&queued) == OK) {
        events.push_back(queued);
    }
    for (auto report = events.rbegin(); report != events.rend(); ++report) {
        const MEVENT& event = *report;
        MouseChange buttons;
        for (const ButtonBits& button : Buttons) {
            if (event.bstate & button.pressed) {
                buttons.pressed |= button.bit;
            }
            if (event.bstate & button.released) {
                buttons.released |= button.bit;
            }
        }
        if (event.y >= ScreenRows || event.x >= ScreenColumns) {
            pointerKnown_ = false;
            if (event.y == ScreenRows && buttons.pressed != 0) {
                ClickStatusLine(event.x);
            }
            if (buttons.released != 0) {
                mouseChanges_.push_back({0, 0, 0, buttons.released});
            }
            continue;
        }
        if (pointerKnown_ && (event.x != pointerColumn_ || event.y != pointerRow_)) {
            mouseChanges_.push_back({event.x - pointerColumn_, event.y - pointerRow_, 0, 0});
        }
        pointerKnown_ = true;
        pointerColumn_ = event.x;
        pointerRow_ = event.y;
        if (buttons.pressed != 0 || buttons.released != 0) {
            mouseChanges_.push_back(buttons);
        }
    }
}

void Terminal::ClickStatusLine(int column) {
    auto within = [column](const std::pair<int, int>& button) {
        return column >= button.first && column < button.second;
    };
    if (within(nextButton_)) {
        NextDiskette();
    } else if (within(outButton_)) {
        TakeDisketteOut();
    }
}

void Terminal::Apply(const MouseChange& change) {
    if (change.columns != 0 || change.rows != 0) {
        pc_.mouse.MoveCells(change.columns, change.rows);
        std::string action;
        for (int i = 0; i < std::abs(change.columns); ++i) {
            action += change.columns > 0 ? " mouse=moveright" : " mouse=moveleft";
        }
        for (int i = 0; i < std::abs(change.rows); ++i) {
            action += change.rows > 0 ? " mouse=down" : " mouse=up";
        }
        Act(action.substr(1));
    }
    if (change.pressed != 0) {
        pc_.mouse.Press(change.pressed);
        Act("mouse=" + ButtonName(change.pressed));
    }
    if (change.released != 0) {
        pc_.mouse.Release(change.released);
    }
}

void Terminal::Serve(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        Draw();
        if (!mouseChanges_.empty() && Fits()) {
            Apply(mouseChanges_.front());
            mouseChanges_.pop_front();
            return;
        }
        int wait = -1;
        if (milliseconds != 0 && Fits()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) {
                return;
            }
            wait = static_cast<int>(left);
        }
        timeout(wait);
        wint_t key = 0;
        const int kind = get_wch(&key);
        if (kind == ERR) {
            return;
        }
        if (kind == KEY_CODE_YES && key == KEY_RESIZE) {
            erase();
            continue;
        }
        if (!Fits()) {
            continue;  // nothing reaches the installer while it cannot be seen
        }
        Type(kind, static_cast<unsigned int>(key));
        if (!mouseChanges_.empty()) {
            Apply(mouseChanges_.front());
            mouseChanges_.pop_front();
        }
        Draw();
        return;
    }
}
