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
        AddScreen(*finalScreen, cursorKnown);
        endScreen = true;
    }
    logAtEnd.swap(log_);
    actionsAtEnd.swap(actions_);
    notesAtEnd.swap(notes_);
    exitCode = code;
}
