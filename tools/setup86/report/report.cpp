#include "report/report.h"

#include <algorithm>
#include <stdexcept>

#include "common/exit_codes.h"
#include "common/file_bytes.h"
#include "core/installer_end.h"
#include "hosttext/cp437.h"
#include "hosttext/utf8.h"

namespace {

// The colours of a VGA text screen, by attribute nibble.
constexpr const char* Palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr char Style[] =
    "body{background:#303030;color:#dddddd;font:15px sans-serif;margin:16px}"
    "h1{font-size:20px;margin:0 0 8px}h2{font-size:15px;margin:14px 0 4px}"
    ".summary{margin:0 0 8px}.bad{color:#ff8080}.good{color:#90e090}"
    "nav a{color:#a0c8ff;margin-right:6px;text-decoration:none}nav a.bad{color:#ff8080}"
    ".pair{display:flex;gap:16px;align-items:flex-start}.side{margin:0 0 2px;color:#aaaaaa}"
    "pre.screen{font:16px 'DejaVu Sans Mono',monospace;line-height:normal;margin:0;"
    "display:inline-block;background:#000000}"
    ".log{font:13px monospace;color:#c0c0c0;margin:2px 0}"
    ".action{font:14px monospace;color:#ffe080;margin:4px 0}"
    ".exit{font-weight:bold;margin:8px 0}"
    ".note{font:14px sans-serif;font-weight:bold;color:#ff8080;margin:4px 0}"
    "a.note{margin:0 4px 0 0}"
    // A differing cell and the cursor are drawn inside the cell, so the screen keeps its size.
    ".d{box-shadow:inset 0 0 0 2px #ff00ff}.c{box-shadow:inset 0 -3px 0 0 currentColor}"
    ".k{animation:k 1.06s step-end infinite}@keyframes k{50%{color:transparent}}";

std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : " ") + part;
    }
    return out;
}

std::string ExitMeaning(int code) {
    switch (code) {
        case 0:
            return "the installer ended in order";
        case ExitNeedsProcessor:
            return "the processor is older than the 80386";
        case ExitNeedsDos:
            return "DOS is older than 3.0";
        case ExitInstallFailed:
            return "the installation failed";
        case ExitInstallAborted:
            return "the user aborted the installation";
        case 255:
            return "Ctrl+Break";
        case ExitRestart:
            return "the installer restarted the machine";
        case ExitScriptUsedUp:
            return "the key script was used up while the installer waited";
        default:
            return "fatal I/O error " + std::to_string(code);
    }
}

int DifferingCells(const ReportScreen& one, const ReportScreen& other) {
    int count = 0;
    for (int row = 0; row < std::max(one.screen.rows, other.screen.rows); ++row) {
        for (int column = 0; column < 80; ++column) {
            const sim::Cell& a = one.screen.cells[row][column];
            const sim::Cell& b = other.screen.cells[row][column];
            count += a.ch != b.ch || a.attr != b.attr;
        }
    }
    return count;
}

// One screen as text in its colours: runs of cells that look alike share a span.
std::string ScreenHtml(const ReportScreen& shown, const ReportScreen* other) {
    const sim::Screen& screen = shown.screen;
    const bool cursorShown = shown.cursorKnown && (screen.cursorStart & 0x20) == 0;
    const int cursorRow = std::min<int>(screen.row, 25);
    std::string out = "<pre class=\"screen\">";
    for (int row = 0; row < screen.rows; ++row) {
        std::string open;
        for (int column = 0; column < 80; ++column) {
            const sim::Cell& cell = screen.cells[row][column];
            std::string classes = "f" + std::to_string(cell.attr & 0x0F) + " b" +
                                  std::to_string((cell.attr >> 4) & 7);
            if (cell.attr & 0x80) {
                classes += " k";
            }
            if (other != nullptr) {
                const sim::Cell& beside = other->screen.cells[row][column];
                if (beside.ch != cell.ch || beside.attr != cell.attr) {
                    classes += " d";
                }
            }
            if (cursorShown && row + 1 == cursorRow && column + 1 == screen.column) {
                classes += " c";
            }
            if (classes != open) {
                out += (open.empty() ? "" : "</span>") + ("<span class=\"" + classes + "\">");
                open = classes;
            }
            std::string glyph;
            hosttext::AppendUtf8(glyph, hosttext::Cp437ToUnicode(cell.ch));
            out += Escape(glyph);
        }
        out += "</span>\n";
    }
    out += "</pre>";
    return out;
}

std::string LogHtml(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "<div class=\"log\">" + Escape(line) + "</div>";
    }
    return out;
}

std::string NotesHtml(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& note : notes) {
        out += "<div class=\"note\">&#9888; " + Escape(note) + "</div>";
    }
    return out;
}

// The mark of a screen before which something went wrong unseen.
std::string NotesMark(const ReportScreen& shown) {
    const size_t count = shown.notes.size();
    return count == 0 ? ""
                      : ": <span class=\"bad\">" + std::to_string(count) +
                            (count == 1 ? " failure" : " failures") +
                            " before it that the screen does not show</span>";
}

std::string ActionHtml(const std::vector<std::string>& actions) {
    return actions.empty() ? ""
                           : "<div class=\"action\">&#8595; " + Escape(Joined(actions)) + "</div>";
}

// The heading of a screen, with a note after it (the verdict of a comparison).
std::string Heading(const RunRecord& run, size_t index, const std::string& note = "") {
    const bool last = run.endScreen && index + 1 == run.screens.size();
    return "<h2 id=\"s" + std::to_string(index + 1) + "\">" +
           (last ? std::string("At the end") : "Screen " + std::to_string(index + 1)) + note +
           "</h2>";
}

std::string EndHtml(const RunRecord& run, const std::string& who) {
    return LogHtml(run.logAtEnd) + NotesHtml(run.notesAtEnd) + ActionHtml(run.actionsAtEnd) +
           "<div class=\"exit\">" + who + "exit code " + std::to_string(run.exitCode) + ": " +
           ExitMeaning(run.exitCode) + "</div>";
}

// Where the screens left out would have come: before the screen at the end.
std::string LeftOutHtml(const RunRecord& run) {
    return "<p class=\"summary\">" + std::to_string(run.screensLeftOut) +
           " screens more, with what was done and logged at them, are not shown: a report shows "
           "the first " +
           std::to_string(MaxScreens) + " and the one at the end.</p>\n";
}

void AppendStoryboard(std::string& page, const RunRecord& run) {
    std::string marked;  // links to the screens with failures before them
    for (size_t i = 0; i < run.screens.size(); ++i) {
        if (!run.screens[i].notes.empty()) {
            marked += " <a class=\"note\" href=\"#s" + std::to_string(i + 1) + "\">" +
                      std::to_string(i + 1) + "</a>";
        }
    }
    page += "<p class=\"summary\">" + std::to_string(run.screens.size() + run.screensLeftOut) +
            " screens; exit code " + std::to_string(run.exitCode) + " (" +
            ExitMeaning(run.exitCode) + ")" +
            (marked.empty() ? ""
                            : "; <span class=\"bad\">failures that the screens do not show, "
                              "before screen</span>" +
                                  marked) +
            "</p>";
    for (size_t i = 0; i < run.screens.size(); ++i) {
        if (i == MaxScreens && run.screensLeftOut > 0) {
            page += LeftOutHtml(run);
        }
        const ReportScreen& shown = run.screens[i];
        page += "<section>" + LogHtml(shown.logBefore) + NotesHtml(shown.notes) +
                Heading(run, i, NotesMark(shown)) + ScreenHtml(shown, nullptr) +
                ActionHtml(shown.actions) + "</section>\n";
    }
    page += EndHtml(run, "");
}

// The screens in pairs by their order; what the user did and the log are the simulated PC's,
// whose run shows every event.
void AppendSideBySide(std::string& page, const RunRecord& simulated, const RunRecord& dosbox) {
    const size_t count = std::max(simulated.screens.size(), dosbox.screens.size());
    std::string nav = "<nav>";
    std::string body;
    int differing = 0;
    for (size_t i = 0; i < count; ++i) {
        const ReportScreen* sim = i < simulated.screens.size() ? &simulated.screens[i] : nullptr;
        const ReportScreen* dos = i < dosbox.screens.size() ? &dosbox.screens[i] : nullptr;
        const int cells = sim != nullptr && dos != nullptr ? DifferingCells(*sim, *dos) : -1;
        // DOSBox ends with the restart, so its run has no screen at the end to compare.
        const bool noEnd = dos == nullptr && !dosbox.endScreen && simulated.endScreen &&
                           i + 1 == simulated.screens.size();
        const bool same = cells == 0;
        differing += !same && !noEnd;
        if (i == MaxScreens && simulated.screensLeftOut > 0) {
            body += LeftOutHtml(simulated);
        }
        const std::string id = std::to_string(i + 1);
        nav += "<a href=\"#s" + id + "\"" + (same || noEnd ? "" : " class=\"bad\"") + ">" + id +
               "</a>";
        body += "<section>";
        if (sim != nullptr) {
            body += LogHtml(sim->logBefore) + NotesHtml(sim->notes);
        }
        const std::string verdict = same             ? "the same"
                                    : cells == 1     ? std::string("1 cell differs")
                                    : cells > 0      ? std::to_string(cells) + " cells differ"
                                    : noEnd          ? "DOSBox has no screen at the end"
                                    : sim == nullptr ? "only DOSBox showed this screen"
                                                     : "only the simulated PC showed this screen";
        body += Heading(sim != nullptr ? simulated : dosbox, i,
                        std::string(": <span class=\"") +
                            (same    ? "good"
                             : noEnd ? ""
                                     : "bad") +
                            "\">" + verdict + "</span>") +
                "<div class=\"pair\">";
        const struct {
            const char* who;
            const ReportScreen* shown;
            const ReportScreen* other;
        } sides[] = {{"simulated PC", sim, dos}, {"DOSBox", dos, sim}};
        for (const auto& side : sides) {
            body += std::string("<div><p class=\"side\">") + side.who + "</p>" +
                    (side.shown != nullptr ? ScreenHtml(*side.shown, side.other) : "") + "</div>";
        }
        body += "</div>";
        if (sim != nullptr) {
            body += ActionHtml(sim->actions);
        }
        body += "</section>\n";
    }
    const bool sameEnd = simulated.exitCode == dosbox.exitCode;
    page += "<p class=\"summary\">The simulated PC showed " +
            std::to_string(simulated.screens.size() + simulated.screensLeftOut) +
            " screens, DOSBox " + std::to_string(dosbox.screens.size()) + "; <span class=\"" +
            (differing == 0 ? "good" : "bad") + "\">" + std::to_string(differing) +
            " differ</span>. Exit codes: <span class=\"" + (sameEnd ? "good" : "bad") + "\">" +
            std::to_string(simulated.exitCode) + " and " + std::to_string(dosbox.exitCode) +
            "</span>.</p>";
    page += nav;
    page += "</nav>\n";
    page += body;
    page += EndHtml(simulated, "Simulated PC: ");
    // DOSBox's events are known only as a list, not by the screen they came at.
    if (!dosbox.logAtEnd.empty()) {
        page += "<p class=\"side\">DOSBox's log, apart from its screens</p>";
    }
    page += EndHtml(dosbox, "DOSBox: ");
}

}  // namespace

std::string ReportPage(const std::string& title, const RunRecord& run, const RunRecord* dosbox) {
    std::string style = Style;
    for (int i = 0; i < 16; ++i) {
        style += ".f" + std::to_string(i) + "{color:" + Palette[i] + "}";
    }
    for (int i = 0; i < 8; ++i) {
        style += ".b" + std::to_string(i) + "{background:" + Palette[i] + "}";
    }
    // The page grows by appending: no part of it is copied more than once.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                       Escape(title) + "</title><style>" + style + "</style></head><body><h1>" +
                       Escape(title) + "</h1>\n";
    if (dosbox != nullptr) {
        AppendSideBySide(page, run, *dosbox);
    } else {
        AppendStoryboard(page, run);
    }
    page += "</body></html>\n";
    return page;
}

void WriteReportFile(const std::string& path, const std::string& page) {
    if (!WriteFileBytes(path, page.data(), page.size())) {
        throw std::runtime_error("cannot write the report " + path);
    }
}
