#include "report/report_record.h"

#include "hosttext/cp437.h"

void RunRecord::Log(const std::string& line) {
    log_.push_back(hosttext::Cp437ToUtf8(line));
}

void RunRecord::Action(const std::string& action) {
    actions_.push_back(action);
}

void RunRecord::Note(const std::string& note) {
    notes_.push_back(note);
}

void RunRecord::AddScreen(const sim::Screen& screen, bool cursorKnown) {
    if (screens.size() < MaxScreens) {
        Keep(screen, cursorKnown);
        return;
    }
    ++screensLeftOut;
    log_.clear();
    actions_.clear();
}

void RunRecord::Keep(const sim::Screen& screen, bool cursorKnown) {
    ReportScreen shown;
    shown.screen = screen;
    shown.cursorKnown = cursorKnown;
    shown.logBefore.swap(log_);
    shown.actions.swap(actions_);
    shown.notes.swap(notes_);
    screens.push_back(std::move(shown));
}

void RunRecord::Finish(const sim::Screen* finalScreen, bool cursorKnown, int code) {
    if (finalScreen != nullptr) {
        Keep(*finalScreen, cursorKnown);
        endScreen = true;
    }
    logAtEnd.swap(log_);
    actionsAtEnd.swap(actions_);
    notesAtEnd.swap(notes_);
    exitCode = code;
}

std::string ScreensLeftOut(const std::string& output, size_t count) {
    return output + ": " + std::to_string(count) + " screens are left out: a run keeps the first " +
           std::to_string(MaxScreens) + " and the one at the end";
}
