/*
 * Runs small host programs as children with a captured console and looks at what they leave on the
 * simulated screen, in the keyboard buffer and in the console hook. The fixture clears the screen
 * and calls RunnerStartup before each test; Run then registers a program under a DOS path and
 * starts that path through RunCaptured. Some tests read the screen from inside the child, to see a
 * stage that later output replaces, and others after it has ended.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/machine.h"
#include "runner/console_capture.h"
#include "sim_fixture.h"
#include "toolkit/screen.h"

namespace {

class CaptureTest : public SimFixture {
  protected:
    CaptureTest() {
        pc.disks.MapDrive('C', Dir("c"));
        ClearScreen(0x1F);
        RunnerStartup();
    }
    // Runs a host program standing for C:\UNPACK.EXE with its console captured at (2, 12).
    int16_t Run(sim::HostProgram program) {
        pc.programs["C:\\UNPACK.EXE"] = std::move(program);
        return RunCaptured(2, 12, "C:\\UNPACK.EXE");
    }
    std::string Line(int row) const { return Row(row); }
};

TEST_F(CaptureTest, EachMessageAfterACarriageReturnStartsTheLineAfresh) {
    std::vector<std::string> seen;
    Run([&](sim::ChildProgram& child) {
        child.Say("Extracting FIRST.DAT\r\n");
        // The message is still there after its carriage return and line feed; only the next text
        // clears the line. The second message is four characters shorter and leaves nothing of the
        // first behind.
        seen.push_back(Line(12));
        child.Say("Extracting 2.DAT\r\n");
        seen.push_back(Line(12));
        return uint8_t{1};
    });
    EXPECT_EQ(seen[0], " Extracting FIRST.DAT" + std::string(59, ' '));
    EXPECT_EQ(seen[1], " Extracting 2.DAT" + std::string(63, ' '));
    EXPECT_EQ(Line(12), seen[1]) << "a failed run leaves its last message";
    EXPECT_EQ(platform::ConsoleWhereY(), 13) << "the line feed moved the cursor down";
    EXPECT_EQ(Attrs(12).substr(2, 4), "1F1F") << "in the caller's attribute";
}

TEST_F(CaptureTest, CharactersPastColumn80FlickerInColumn80) {
    std::vector<std::string> column80;
    Run([&](sim::ChildProgram& child) {
        for (int i = 1; i <= 82; ++i) {
            child.Putc(std::string(1, static_cast<char>('A' + i % 26)));
            // Output starts in column 2, so the 79th character is the first to reach column 80.
            if (i >= 79) {
                column80.push_back(Line(12).substr(79));
            }
        }
        child.Putc("\x07\x01");  // control characters are dropped
        return uint8_t{9};
    });
    std::string expected = " ";
    for (int i = 1; i <= 79; ++i) {
        expected += static_cast<char>('A' + i % 26);
    }
    EXPECT_EQ(Line(12).substr(0, 79), expected.substr(0, 79));
    // The 79th character appears as itself, a 'B'. The three after it show as o, O and o in turn,
    // not as the characters written.
    EXPECT_EQ(column80, (std::vector<std::string>{std::string(1, 'A' + 79 % 26), "o", "O", "o"}));
    EXPECT_EQ(pc.screen.bells, 0);
}

TEST_F(CaptureTest, QuestionsAreAnsweredYWithoutTheKeyboard) {
    uint8_t answer = 0;
    pc.keyboard.Type(0x314E);  // an N waiting in the buffer is not taken
    EXPECT_EQ(Run([&](sim::ChildProgram& child) {
                  answer = child.Ask();
                  return uint8_t{0};
              }),
              0);
    EXPECT_EQ(answer, 'Y');
    EXPECT_FALSE(pc.keyboard.Empty());
}

TEST_F(CaptureTest, StandardErrorAndUncapturedChildrenReachTheScreenThroughDos) {
    Run([](sim::ChildProgram& child) {
        child.Say("Extracting\r\n");
        child.Err("warning");
        return uint8_t{1};
    });
    EXPECT_EQ(Line(12).substr(0, 12), " Extracting ");
    EXPECT_EQ(Line(13).substr(0, 8), "warning ") << "at the DOS cursor, not on the capture line";
    // Without the hook a child's key read reaches the keyboard.
    pc.programs["C:\\ASK.EXE"] = [](sim::ChildProgram& child) { return child.Ask(); };
    pc.keyboard.Type(0x314E);
    EXPECT_EQ(platform::DosExecute("C:\\ASK.EXE", ""), 0);
    EXPECT_EQ(platform::DosChildReturnCode(), 'N');
}

TEST_F(CaptureTest, AWriteLongerThan255IsShownCut) {
    Run([](sim::ChildProgram& child) {
        child.Out(std::string(300, 'x'));
        return uint8_t{1};
    });
    // The characters are counted over the whole screen, so it does not matter where they were
    // placed.
    int written = 0;
    for (int row = 1; row <= 25; ++row) {
        for (char ch : Line(row)) {
            written += ch == 'x';
        }
    }
    EXPECT_EQ(written, 255);
}

TEST_F(CaptureTest, ResultsAreTheStartErrorOrTheReturnCode) {
    // Start errors and return codes come back as the same kind of number: 2 is DOS's file not
    // found, 11 its invalid format, and 3 the child's own code.
    EXPECT_EQ(RunCaptured(2, 12, "C:\\NONE.EXE"), 2);
    WriteFile(root / "c" / "DATA.TXT", "not a program");
    EXPECT_EQ(RunCaptured(2, 12, "C:\\DATA.TXT"), 11);
    EXPECT_EQ(Run([](sim::ChildProgram&) { return uint8_t{3}; }), 3);
    EXPECT_EQ(pc.consoleHook, nullptr) << "the vector is given back after each run";
}

TEST_F(CaptureTest, AFatalErrorDuringAChildGivesTheVectorBack) {
    // This child does not return, so the hook has to be given back on the way out through the
    // fatal error.
    const auto end = RunProgram(
        [this] { Run([](sim::ChildProgram&) -> uint8_t { platform::FatalIoError(101); }); });
    EXPECT_EQ(end.code, 101);
    EXPECT_EQ(pc.consoleHook, nullptr);
}

}  // namespace
