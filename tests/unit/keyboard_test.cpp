#include <gtest/gtest.h>

#include "platform/mouse_driver.h"
#include "platform/sim/key_names.h"
#include "sim_fixture.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/startup.h"

namespace {

class KeyboardTest : public SimFixture {
  protected:
    // The mouse as start-up leaves it: driver found, pointer on its rest cell.
    void WithMouse() {
        MouseState.MousePresent = true;
        PlaceMouse(MouseRestColumn, MouseRestRow);
    }
    struct Read {
        uint8_t key;
        bool extended;
    };
    Read Next() {
        // The key is read first, because the flag describes the key GetKey has just returned.
        const uint8_t key = GetKey();
        return {key, KeyState.ExtendedKey};
    }
};

TEST_F(KeyboardTest, KeysAsCodesWithExtendedFlag) {
    // Extended keys come back as their scan code plus 0x80: Up has scan code 0x48 and gives 0xC8.
    // Characters such as 0x82 lie in the same range, so the code alone does not identify a key and
    // the flag is needed.
    const struct {
        const char* script;
        uint8_t key;
        bool extended;
    } cases[] = {
        {"'a'", 'a', false},         {"Enter", 13, false},     {"Esc", 27, false},
        {"BkSp", 8, false},          {"Tab", 9, false},        {"ShiftTab", 0x8F, true},
        {"F1", 0xBB, true},          {"F5", 0xBF, true},       {"F10", 0xC4, true},
        {"Up", 0xC8, true},          {"Down", 0xD0, true},     {"Left", 0xCB, true},
        {"Right", 0xCD, true},       {"Home", 0xC7, true},     {"End", 0xCF, true},
        {"PgUp", 0xC9, true},        {"PgDn", 0xD1, true},     {"Ins", 0xD2, true},
        {"Del", 0xD3, true},         {"CtrlLeft", 0xF3, true}, {"CtrlRight", 0xF4, true},
        {"'\xC3\xA9'", 0x82, false},  // é
    };
    // An enhanced keyboard reports cursor keys differently from a plain one, yet callers must get
    // the same codes from both.
    for (bool enhanced : {true, false}) {
        KeyState.EnhancedKeyboard = enhanced;
        for (const auto& c : cases) {
            pc.Keys(c.script);
            const Read read = Next();
            EXPECT_EQ(read.key, c.key) << c.script << (enhanced ? " enhanced" : " plain");
            EXPECT_EQ(read.extended, c.extended) << c.script;
        }
    }
}

TEST_F(KeyboardTest, ACharacter0xE0OfAnEnhancedKeyboardComesBackExtended) {
    pc.keyboard.Type(0x00E0);  // Alt+224 on the keypad: no scan code
    // The low byte 0xE0 is taken as the mark of an extended key, and the scan code 0 plus 0x80
    // gives 0x80.
    EXPECT_EQ(GetKey(), 0x80);
    EXPECT_TRUE(KeyState.ExtendedKey);
}

TEST_F(KeyboardTest, DetectsTheEnhancedBios) {
    pc.keyboard.shiftFlags = 0x20;
    EXPECT_TRUE(DetectEnhancedKeyboard());
    // The shift flags stay as they were, so the changed answer comes from the BIOS alone.
    pc.keyboard.enhancedBios = false;
    EXPECT_FALSE(DetectEnhancedKeyboard());
}

TEST_F(KeyboardTest, FlushKeysEmptiesTheBufferAndNeverWaits) {
    FlushKeys();  // an empty buffer: returns at once (a wait would end the used-up script)
    pc.keyboard.Type(sim::CharacterKey('x'));
    pc.keyboard.Type(sim::CharacterKey('y'));
    FlushKeys();
    EXPECT_TRUE(pc.keyboard.Empty());
    EXPECT_FALSE(KeyReady());
}

TEST_F(KeyboardTest, AUsedUpScriptEndsTheWaitInsteadOfHanging) {
    EXPECT_THROW(GetKey(), sim::ScriptExhausted);
}

TEST_F(KeyboardTest, AMoveOfAnySizeGivesOneArrowAndRecentres) {
    WithMouse();
    pc.mouse.MoveCells(3, 0);
    // KeyReady reports the move without using it up; GetKey still returns it afterwards.
    EXPECT_TRUE(KeyReady());
    const Read read = Next();
    EXPECT_EQ(read.key, Key::Right);
    EXPECT_TRUE(read.extended);
    EXPECT_EQ(MouseState.LastMouseKey, Key::Right);
    // The pointer is back on its rest cell, so the rest of the three-cell move cannot give a
    // second arrow.
    const MouseReading rest = ReadMouse();
    EXPECT_EQ(rest.column, 40);
    EXPECT_EQ(rest.row, 13);
    EXPECT_FALSE(KeyReady());
}

TEST_F(KeyboardTest, DiagonalMovesKeepTheLastDirection) {
    WithMouse();
    const struct {
        int dx, dy;
        uint8_t expected;
    } steps[] = {
        {1, 1, Key::Down},    // before any mouse key: vertical first
        {-1, 0, Key::Left},   //
        {1, -1, Key::Right},  // after a sideways key: horizontal first
        {0, 1, Key::Down},    //
        {-1, -1, Key::Up},    // after a vertical key: vertical first
    };
    // The steps build on each other through the last mouse key, so their order matters: {1, -1}
    // gives Right and not Up because the step before it gave Left.
    for (const auto& step : steps) {
        pc.mouse.MoveCells(step.dx, step.dy);
        EXPECT_EQ(GetKey(), step.expected) << step.dx << "," << step.dy;
    }
    // Keyboard keys do not change the preference.
    pc.Keys("Left");
    EXPECT_EQ(GetKey(), Key::Left);
    // The last mouse key was Up. The typed Left did not replace it, so the vertical direction
    // still goes first.
    pc.mouse.MoveCells(1, 1);
    EXPECT_EQ(GetKey(), Key::Down);
}

TEST_F(KeyboardTest, ButtonsGiveKeysWhenReleased) {
    WithMouse();
    // The buttons are bits: 1 is left, 2 is right and 4 is middle. Left or right alone has its own
    // key; the middle button and the combinations listed here give F1.
    const struct {
        uint16_t buttons;
        uint8_t key;
        bool extended;
    } cases[] = {{1, Key::Enter, false}, {2, Key::Esc, false}, {3, Key::F1, true},
                 {4, Key::F1, true},     {5, Key::F1, true},   {7, Key::F1, true}};
    for (const auto& c : cases) {
        pc.mouse.Click(c.buttons);
        const Read read = Next();
        EXPECT_EQ(read.key, c.key) << "buttons " << c.buttons;
        EXPECT_EQ(read.extended, c.extended);
    }
}

// A click that goes down and up between two reads leaves no trace in the driver's button
// state (function 3): its press count (function 5) tells of it, once.
TEST_F(KeyboardTest, AQuickClickIsCountedByTheDriver) {
    WithMouse();
    const struct {
        uint16_t buttons;
        uint8_t key;
    } clicks[] = {{1, Key::Enter}, {2, Key::Esc}, {1, Key::Enter}};
    for (const auto& click : clicks) {
        pc.mouse.Click(click.buttons);
        uint16_t buttons = 0xFF;
        uint16_t x = 0;
        uint16_t y = 0;
        platform::MouseGetState(&buttons, &x, &y);
        EXPECT_EQ(buttons, 0) << "the button is up again";
        EXPECT_EQ(GetKey(), click.key) << "buttons " << click.buttons;
        EXPECT_FALSE(KeyReady()) << "one key for one press";
    }
}

// From its rest cell the pointer leaves by about half a cell in every direction, so that a
// wobble while clicking gives no arrow and up takes no more than down.
TEST_F(KeyboardTest, TheRestCellIsLeftByHalfACellEitherWay) {
    ToolkitStartup();  // 40 mickeys per cell: 5 a pixel
    const struct {
        int dx, dy;
        uint8_t key;
    } directions[] = {{1, 0, Key::Right}, {-1, 0, Key::Left}, {0, 1, Key::Down}, {0, -1, Key::Up}};
    for (const auto& direction : directions) {
        int pixels = 0;
        while (!KeyReady() && pixels < 16) {
            pc.mouse.Move(direction.dx * 5, direction.dy * 5);
            ++pixels;
        }
        EXPECT_EQ(GetKey(), direction.key);
        EXPECT_GE(pixels, 4) << direction.dx << "," << direction.dy;
        EXPECT_LE(pixels, 5) << direction.dx << "," << direction.dy;
    }
}

TEST_F(KeyboardTest, HoldingAButtonKeepsGetKeyWaiting) {
    WithMouse();
    pc.mouse.Press(1);
    pc.clock.At(2000, [this] { pc.mouse.Release(1); });
    EXPECT_EQ(GetKey(), Key::Enter);
    EXPECT_GE(pc.clock.now, 2000u);
}

TEST_F(KeyboardTest, TwoButtonsWithin50msCountAsPressedTogether) {
    WithMouse();
    pc.mouse.Press(1);
    pc.clock.At(30, [this] { pc.mouse.Press(2); });
    pc.clock.At(500, [this] { pc.mouse.Release(3); });
    const Read together = Next();
    EXPECT_EQ(together.key, Key::F1);
    EXPECT_TRUE(together.extended);

    // The right button pressed later, while left is still held, gives no key of its own.
    const uint64_t start = pc.clock.now;
    pc.mouse.Press(1);
    pc.clock.At(start + 200, [this] { pc.mouse.Press(2); });
    pc.clock.At(start + 400, [this] { pc.mouse.Release(3); });
    EXPECT_EQ(GetKey(), Key::Enter);
    EXPECT_FALSE(KeyReady());
}

TEST_F(KeyboardTest, APersonsMouseGivesKeysAtTheSpeedTheInstallerSet) {
    ToolkitStartup();  // 40 mickeys per cell, the pointer on its rest cell
    const struct {
        int columns;
        int rows;
        uint8_t key;
    } moves[] = {{0, 1, Key::Down}, {0, -1, Key::Up}, {1, 0, Key::Right}, {-1, 0, Key::Left}};
    for (const auto& move : moves) {
        pc.mouse.MoveCells(move.columns, move.rows);
        EXPECT_EQ(GetKey(), move.key) << move.columns << "," << move.rows;
    }

    // A press let go before the key reader looked is still a click.
    pc.mouse.Press(1);
    pc.mouse.Release(1);
    // No button is down any more when GetKey looks, so the current button state alone would miss
    // this click.
    EXPECT_EQ(GetKey(), Key::Enter);
    EXPECT_FALSE(KeyReady());

    // A button held keeps the reader waiting until it is let go.
    pc.mouse.Press(2);
    const uint64_t release = pc.clock.now + 1000;
    pc.clock.At(release, [this] { pc.mouse.Release(2); });
    EXPECT_EQ(GetKey(), Key::Esc);
    EXPECT_GE(pc.clock.now, release);
}

TEST_F(KeyboardTest, AMouseKeyWinsOverATypedKey) {
    WithMouse();
    pc.keyboard.Type(sim::CharacterKey('k'));
    pc.mouse.MoveCells(0, -1);
    // The mouse is looked at before the keyboard buffer, so Up overtakes the 'k' typed earlier.
    // The 'k' is not lost and comes next.
    EXPECT_EQ(GetKey(), Key::Up);
    EXPECT_EQ(GetKey(), 'k');
}

TEST_F(KeyboardTest, WithoutADriverTheMouseIsNeverTouched) {
    pc.mouse.driverInstalled = false;
    ToolkitStartup();
    EXPECT_FALSE(MouseState.MousePresent);
    pc.Keys("Enter");
    EXPECT_EQ(GetKey(), Key::Enter);
    // Neither start-up nor GetKey may read or reset a mouse that has no driver, hence both
    // counters stay at 0.
    EXPECT_EQ(pc.mouse.reads, 0u);
    EXPECT_EQ(pc.mouse.resets, 0);
}

TEST_F(KeyboardTest, StartupResetsSlowsAndPlacesTheMouse) {
    ToolkitStartup();
    EXPECT_TRUE(MouseState.MousePresent);
    EXPECT_EQ(pc.mouse.resets, 1);
    EXPECT_EQ(pc.mouse.mickeysX, 40);
    EXPECT_EQ(pc.mouse.mickeysY, 40);
    EXPECT_EQ(pc.mouse.x, 316);
    EXPECT_EQ(pc.mouse.y, 100);
    EXPECT_FALSE(KeyReady());
}

TEST_F(KeyboardTest, CtrlBreakEndsTheProgramAtTheNextRead) {
    pc.keyboard.Type(sim::CharacterKey('x'));
    pc.breakPending = true;
    // The pending break is handled before the waiting 'x': the buffer is emptied, ^C is shown and
    // the program ends with code 255, so GetKey does not return the character.
    const auto end = RunProgram([] { GetKey(); });
    EXPECT_EQ(end.code, 255);
    EXPECT_TRUE(pc.keyboard.Empty());
    EXPECT_EQ(Row(1).substr(0, 2), "^C");
}

}  // namespace
