#include "sysfiles/autoexec_bat.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "sysfiles/offer_with_note.h"
#include "sysfiles/system_file.h"
#include "toolkit/dialogs.h"
#include "toolkit/key_folding.h"
#include "toolkit/tones.h"
#include "util/text.h"

namespace {

bool IsPathLine(const Text& line) {
    Text key = line;
    UpperText(key);
    StripBlanks(key);
    return key.At(0) == 'P' && key.At(1) == 'A' && key.At(2) == 'T' && key.At(3) == 'H';
}

// Copies one old line, extended or made a remark as the definition asks; true for a PATH line.
bool CopyLine(TextFile& previous, TextWriter& writer, const Text& dir) {
    bool continues = false;
    Text line = ReadLineHead(previous, &continues);
    const bool addToPath = Definition.AddToPath == FlagYes;
    if (Definition.RemarkOldLines == FlagYes) {
        WriteText(writer, "REM ");
    } else if (addToPath && IsPathLine(line)) {
        Text upper = line;
        UpperText(upper);
        if (!Contains(upper, dir)) {
            // The directory is written behind the line, never into a text that could cut it;
            // a line longer than a text is kept whole and extended at its very end.
            uint8_t last = 0;
            if (continues) {
                WriteText(writer, line);
                last = CopyLineRest(previous, writer);
            } else {
                TrimRight(line);
                WriteText(writer, line);
                last = line.Last();
            }
            if (last != ';') {
                WriteText(writer, ";");
            }
            WriteTextLine(writer, dir);
            return true;
        }
        WriteText(writer, line);
        if (continues) {
            CopyLineRest(previous, writer);
        }
        EndLine(writer);
        return true;
    }
    WriteText(writer, line);
    if (continues) {
        CopyLineRest(previous, writer);
    }
    EndLine(writer);
    return false;
}

}  // namespace

void OfferAutoexecUpdate() {
    OfferWithNote(Definition.AutoexecNote, ListAutoexecNote, "Update your AUTOEXEC.BAT?",
                  UpdateAutoexecBat);
}

void UpdateAutoexecBat() {
    Text dir = CoreState.TargetDirectory;
    StripBlanks(dir);
    const Text path = "C:\\AUTOEXEC.BAT";
    SystemFileUpdate& update = StartSystemFile(path);
    if (update.start == SystemFileStart::Failed) {
        ErrorBox("Error - Cannot create AUTOEXEC.BAT", "TARGET");
        return;
    }
    bool pathSeen = false;
    if (update.start == SystemFileStart::Existing) {
        while (!AtEndOfText(update.previous)) {
            pathSeen = CopyLine(update.previous, update.writer, dir) || pathSeen;
        }
    }
    if (!pathSeen && Definition.AddToPath == FlagYes) {
        WriteText(update.writer, "Path=");
        WriteTextLine(update.writer, dir);
    }
    for (int i = 1; i <= CountUsed(ListAutoexecLines); ++i) {
        Text line = Definition.AutoexecLines.Line(i);
        ExpandMacros(line);
        TrimRight(line);
        WriteTextLine(update.writer, line);
    }
    FinishSystemFile(path, update);
    Beep(BeepAttention);
}
