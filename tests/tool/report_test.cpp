#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

sim::Screen BlueScreen() {
    sim::Screen screen;
    for (auto& row : screen.cells) {
        for (sim::Cell& cell : row) {
            cell = {' ', 0x1F};
        }
    }
    return screen;
}

TEST(Report, ShowsEachScreenInItsColoursWithWhatLedFromItToTheNext) {
    sim::Screen screen = BlueScreen();
    screen.cells[0][0] = {'A', 0x1F};
    screen.cells[0][1] = {0xC9, 0x9E};  // a blinking yellow corner
    screen.cells[0][2] = {'<', 0x70};
    screen.cells[0][3] = {'&', 0x70};
    screen.column = 5;
    screen.row = 1;
    RunRecord run;
    run.Action("'x'");
    run.AddScreen(screen, true);
    run.Log("command /C copy A:\\FILES.EXE > Nul");
    run.Log("tone 897 Hz 500 ms");
    run.Finish(&screen, true, 0);

    const std::string page = ReportPage("setup86 run", run);
    EXPECT_NE(page.find("<span class=\"f15 b1\">A</span><span class=\"f14 b1 k\">\u2554</span>"
                        "<span class=\"f0 b7\">&lt;&amp;</span>"),
              std::string::npos)
        << page;
    EXPECT_EQ(Count(page, " c\">"), 2) << "the cursor, on both screens";
    EXPECT_NE(page.find("&#8595; &#39;x&#39;"), std::string::npos);
    EXPECT_NE(page.find("<div class=\"log\">command /C copy A:\\FILES.EXE &gt; Nul</div>"
                        "<div class=\"log\">tone 897 Hz 500 ms</div><h2 id=\"s2\">At the end"),
              std::string::npos);
    EXPECT_NE(page.find("exit code 0: the installer ended in order"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos) << "the page needs nothing but itself";
}

TEST(Report, NamesTheInstallersOwnExitCodes) {
    const struct {
        int code;
        const char* meaning;
    } cases[] = {
        {210, "the processor is older than the 80386"},
        {211, "DOS is older than 3.0"},
        {212, "the installation failed"},
        {213, "the user aborted the installation"},
        {5, "fatal I/O error 5"},
    };
    for (const auto& c : cases) {
        RunRecord run;
        run.Finish(nullptr, true, c.code);
        const std::string expected = "exit code " + std::to_string(c.code) + ": " + c.meaning;
        EXPECT_NE(ReportPage("r", run).find(expected), std::string::npos) << c.code;
    }
}

TEST(Report, AHiddenCursorOrAScreenDumpShowsNoCursor) {
    sim::Screen hidden = BlueScreen();
    hidden.cursorStart = 0x20;
    RunRecord run;
    run.AddScreen(hidden, true);
    run.AddScreen(BlueScreen(), false);
    run.Finish(nullptr, true, 201);
    const std::string page = ReportPage("r", run);
    EXPECT_EQ(Count(page, " c\""), 0);
    EXPECT_NE(page.find("exit code 201: the key script was used up"), std::string::npos);
}

TEST(Report, SideBySideMarksTheCellsThatDiffer) {
    RunRecord simulated;
    simulated.AddScreen(BlueScreen(), true);
    simulated.AddScreen(BlueScreen(), true);
    simulated.Finish(nullptr, true, 0);
    RunRecord dosbox = simulated;
    dosbox.screens[1].screen.cells[19][59] = {'X', 0x1F};
    dosbox.screens.push_back(simulated.screens[0]);
    dosbox.exitCode = 200;
    dosbox.logAtEnd = {"disk 0"};

    const std::string page = ReportPage("setup86 dosbox", simulated, &dosbox);
    EXPECT_EQ(Count(page, " d\""), 2) << "the one cell, on each side";
    EXPECT_NE(page.find("apart from its screens</p><div class=\"log\">disk 0</div>"
                        "<div class=\"exit\">DOSBox: exit code 200"),
              std::string::npos);
    EXPECT_NE(page.find("1 cell differs"), std::string::npos);
    EXPECT_NE(page.find("only DOSBox showed this screen"), std::string::npos);
    EXPECT_NE(page.find("2 differ"), std::string::npos);
    EXPECT_NE(page.find("0 and 200"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#s1\">1</a><a href=\"#s2\" class=\"bad\">2</a>"),
              std::string::npos);
}

TEST(Report, SideBySideTakesNoScreenAtTheEndAfterTheRestartAsNoDifference) {
    RunRecord simulated;
    simulated.AddScreen(BlueScreen(), true);
    const sim::Screen last = BlueScreen();
    simulated.Finish(&last, true, 200);
    RunRecord dosbox;
    dosbox.AddScreen(BlueScreen(), false);
    dosbox.Finish(nullptr, false, 200);

    const std::string page = ReportPage("setup86 dosbox", simulated, &dosbox);
    EXPECT_NE(page.find("DOSBox has no screen at the end"), std::string::npos);
    EXPECT_NE(page.find("0 differ"), std::string::npos) << page;
}

TEST(Report, KeepsTheFirstScreensAndTheOneAtTheEndAndCountsTheRest) {
    // A long key script: every screen logs a line and takes a key, and only those kept stay.
    RunRecord run;
    const size_t shown = MaxScreens + 5;
    for (size_t i = 0; i < shown; ++i) {
        run.Log("run C:\\STEP" + std::to_string(i) + ".EXE");
        run.Action("'x'");
        run.AddScreen(BlueScreen(), true);
    }
    run.Log("exit 0");
    const sim::Screen last = BlueScreen();
    run.Finish(&last, true, 0);
    ASSERT_EQ(run.screens.size(), MaxScreens + 1);
    EXPECT_EQ(run.screensLeftOut, 5u);
    EXPECT_EQ(run.screens.back().logBefore, std::vector<std::string>{"exit 0"})
        << "what came at the screens left out is dropped with them";

    const std::string page = ReportPage("setup86 run", run);
    EXPECT_EQ(Count(page, "<section>"), static_cast<int>(MaxScreens + 1));
    EXPECT_NE(page.find(std::to_string(shown + 1) + " screens; exit code 0"), std::string::npos);
    EXPECT_NE(page.find("5 screens more, with what was done and logged at them, are not shown"
                        ": a report shows the first 999 and the one at the end.</p>\n<section>"
                        "<div class=\"log\">exit 0</div><h2 id=\"s1000\">At the end"),
              std::string::npos);
    EXPECT_EQ(page.find("STEP999.EXE"), std::string::npos);

    RunRecord dosbox;
    for (size_t i = 0; i < MaxScreens; ++i) {
        dosbox.AddScreen(BlueScreen(), false);
    }
    dosbox.Finish(&last, false, 0);
    const std::string pair = ReportPage("setup86 dosbox", run, &dosbox);
    EXPECT_EQ(Count(pair, "<section>"), static_cast<int>(MaxScreens + 1));
    EXPECT_NE(pair.find("showed " + std::to_string(shown + 1) + " screens, DOSBox 1000; "),
              std::string::npos);
    EXPECT_EQ(Count(pair, "5 screens more"), 1);
}

}  // namespace
