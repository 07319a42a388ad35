#include "sysfiles/autoexec_bat.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "sysfiles/autoexec_update.h"
#include "sysfiles/batch_command.h"
#include "sysfiles/earlier_record.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/record_notes.h"
#include "sysfiles/system_file.h"
#include "sysfiles/system_lines.h"
#include "toolkit/key_folding.h"
#include "util/text.h"

namespace {

// True when the characters of text from start to end are dir.
bool IsDir(const Text& text, int start, int end, const Text& dir) {
    return end - start == dir.Length() && StandsAt(text, start, dir, dir.Length());
}

// True when an entry of the PATH value from start on is dir.
bool Holds(const Text& command, int start, const Text& dir) {
    for (int end = start; end <= command.Length(); ++end) {
        if (command.At(end) != ';' && command.At(end) != 0) {
            continue;
        }
        int last = end;
        while (last > start && command.At(last - 1) == Blank) {
            --last;
        }
        // The directory is the same with a backslash at its end or without.
        if (last - start > 3 && command.At(last - 1) == '\\') {
            --last;
        }
        if (IsDir(command, start, last, dir)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A line that starts Windows, which does not come back before the user leaves it, a label or a
// line that may jump (GOTO, IF ... GOTO): what runs on every start lies above the first of them.
bool EndsStraightRun(const Text& command) {
    const int end = CommandWordLength(command);
    int name = end;
    while (name > 0 && command.At(name - 1) != '\\' && command.At(name - 1) != ':') {
        --name;
    }
    return command.At(0) == ':' || Contains(command, "GOTO") ||
           IsWord(command.chars + name, end - name, "WIN") ||
           IsWord(command.chars + name, end - name, "WIN.COM");
}

void WriteAdditions(TextWriter& writer, AutoexecUpdate& work) {
    work.inserted = true;
    SystemFileNotes& notes = Notes().autoexec;
    if (Definition.AddToPath == FlagYes && !work.pathSeen) {
        WriteText(writer, "Path=");
        WriteTextLine(writer, work.dir);
        work.changed = true;
        notes.extra = true;
    }
    const uint8_t added = UsedLines(ListAutoexecLines) & ~work.held;
    notes.added |= added;
    work.changed = WriteLines(writer, Definition.AutoexecLines, added, true) || work.changed;
}

// With the old lines made remarks, a line that is a remark already, or one that this update
// writes (a definition line, the Path= line), stays as it is, so that a second run changes
// nothing.
bool KeptAsIs(const Text& command, int start, uint8_t matching, AutoexecUpdate& work) {
    if (Definition.AddToPath == FlagYes && start >= 0 &&
        IsDir(command, start, command.Length(), work.dir)) {
        work.pathSeen = true;
        return true;
    }
    work.held |= matching;
    return matching != 0 || IsWord(command.chars, CommandWordLength(command), "REM");
}

// Dir put on the PATH that the line sets, when it fits.
void ExtendPath(Text& line, bool continues, int start, const Text& command, AutoexecUpdate& work) {
    work.pathSeen = true;
    if (Holds(command, start, work.dir)) {
        return;
    }
    // The line without its trailing blanks, unless it stays as it is.
    int length = line.Length();
    while (length > 0 && line.At(length - 1) == Blank) {
        --length;
    }
    const bool separated = line.At(length - 1) == ';' || line.At(length - 1) == '=';
    // A longer line would be cut at the next start, and with it the PATH.
    if (continues || length + !separated + work.dir.Length() > BatchLineLength) {
        work.tooLong = true;
        return;
    }
    line.Truncate(length);
    if (!separated) {
        line.Append(';');
    }
    line.Append(work.dir);
    work.changed = true;
    Notes().autoexec.extended = true;
}

// Copies one old line: made a remark, or with dir put on the PATH it sets, as the definition
// asks. The additions go in front of the first line that ends the straight run.
void CopyLine(TextFile& previous, TextWriter& writer, AutoexecUpdate& work) {
    bool continues = false;
    Text line = ReadLineHead(previous, &continues);
    const Text command = BatchCommand(line);
    const int start = PathValueStart(command);
    const uint8_t matching =
        continues ? 0 : MatchingLines(Definition.AutoexecLines, ListAutoexecLines, line);
    // The Path= line an earlier version added stays, for the PATH lines' own rules.
    if (!continues && start < 0 && matching == 0 && AddedEarlier(Notes().autoexec, line)) {
        work.changed = true;
        return;
    }
    if (Definition.RemarkOldLines == FlagYes) {
        if (continues || !KeptAsIs(command, start, matching, work)) {
            WriteText(writer, "REM ");
            work.changed = true;
        }
    } else {
        if (!work.inserted) {
            if (EndsStraightRun(command)) {
                WriteAdditions(writer, work);
            } else {
                work.held |= matching;
            }
        }
        if (Definition.AddToPath == FlagYes && start >= 0) {
            ExtendPath(line, continues, start, command, work);
        }
    }
    WriteText(writer, line);
    EndCopiedLine(previous, writer, continues);
}

AutoexecUpdate& Work() {
    return platform::HookStackTenant(AutoexecUpdatePlace);
}

bool RewriteAutoexecBat(SystemFileUpdate& update) {
    AutoexecUpdate& work = Work();
    StartNotes(Notes().autoexec, update);
    work.held = 0;
    work.pathSeen = work.inserted = work.changed = work.tooLong = false;
    while (update.existing && !AtEndOfText(update.previous)) {
        CopyLine(update.previous, update.writer, work);
    }
    if (!work.inserted) {
        WriteAdditions(update.writer, work);
    }
    update.changed = work.changed;
    // A PATH line without room counts: the user is told on every installation.
    return work.changed || work.tooLong;
}

// The update made: its notes stand, and a PATH line without room is told.
void DoneAutoexecBat() {
    Notes().autoexec.valid = true;
    if (Work().tooLong) {
        ReportSystemFile(TextId::PathFull, Work().dir);
    }
}

}  // namespace

void OfferAutoexecUpdate() {
    UpdateAutoexecBat(true);
}

void UpdateAutoexecBat(bool ask) {
    AutoexecUpdate& work = Work();
    work.dir = CoreState.TargetDirectory;
    StripBlanks(work.dir);
    const TextId refused = AutoexecBatPath(work.path);
    if (refused != TextId::None) {
        ReportSystemFile(refused, work.path);
        return;
    }
    Notes().autoexec.path = work.path;
    UpdateSystemFile(work.path, RewriteAutoexecBat, ask ? &Definition.AutoexecNote : nullptr,
                     ListAutoexecNote, DoneAutoexecBat);
}
