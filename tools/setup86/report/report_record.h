// A run as its report shows it: each screen the installer showed when it read a key (or a
// diskette change took effect), what the user did at it, and the log lines that came before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sim/sim_screen.h"

// The most screens a run keeps, besides the one at the end: as --screens's files NNN, as the
// DOSBox driver's dumps and in its report. A key script of any length so writes and holds a
// bounded amount; the screens after are only counted.
constexpr size_t MaxScreens = 999;

struct ReportScreen {
    sim::Screen screen;
    bool cursorKnown = true;             // DOSBox's screen dumps hold no cursor
    std::vector<std::string> logBefore;  // UTF-8, as the log file has them
    std::vector<std::string> actions;    // what the user did here, as a key script writes it
    std::vector<std::string> notes;      // what went wrong unseen before it (UTF-8)
};

class RunRecord {
  public:
    // A log line (code page 437) and a thing the user did, kept for the next screen.
    void Log(const std::string& line);
    void Action(const std::string& action);
    // Something that went wrong without a sign on the screen, such as a program that failed:
    // the report marks the next screen with it.
    void Note(const std::string& note);
    // A screen beyond MaxScreens is counted, and dropped with what came before it.
    void AddScreen(const sim::Screen& screen, bool cursorKnown);
    // The end: the screen then, when there is one, and the exit code.
    void Finish(const sim::Screen* finalScreen, bool cursorKnown, int exitCode);

    std::vector<ReportScreen> screens;
    bool endScreen = false;     // the last of screens is the one at the end
    size_t screensLeftOut = 0;  // after the first MaxScreens
    std::vector<std::string> logAtEnd;
    std::vector<std::string> actionsAtEnd;
    std::vector<std::string> notesAtEnd;
    int exitCode = 0;

  private:
    void Keep(const sim::Screen& screen, bool cursorKnown);

    std::vector<std::string> log_;
    std::vector<std::string> actions_;
    std::vector<std::string> notes_;
};

// What a run says on standard error when an output (as "--screens DIR") has left count screens
// out.
std::string ScreensLeftOut(const std::string& output, size_t count);
