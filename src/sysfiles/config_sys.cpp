#include "sysfiles/config_sys.h"

#include "core/install_definition.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/offer_with_note.h"
#include "sysfiles/system_file.h"
#include "sysfiles/system_lines.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

struct Minimum {
    const char* key;  // FILES= or BUFFERS=
    const CountedString<5>* stored;
    int32_t value;
    bool inForce;
    bool seen;  // in a part of the file that every configuration runs
};

Minimum MakeMinimum(const char* key, const CountedString<5>& stored) {
    const int32_t value = TextToInt(stored);
    return {key, &stored, value, value > 1, false};
}

bool Missing(const Minimum& minimum) {
    return minimum.inForce && !minimum.seen;
}

// The setting as a line: the key, the value as stored (blanks removed) and what followed the
// old value.
void WriteSetting(TextWriter& writer, const Minimum& minimum, const Text& rest) {
    WriteText(writer, minimum.key);
    const CountedString<5>& stored = *minimum.stored;
    for (int i = 0; i < stored.Length(); ++i) {
        if (stored.chars[i] != Blank) {
            WriteBytes(writer, &stored.chars[i], 1);
        }
    }
    WriteText(writer, rest);
    EndLine(writer);
}

// Where what follows the old value starts in the key (BUFFERS=10,8 keeps its ",8") when the
// line is a setting of this kind whose value is below the minimum; 0 otherwise.
int Raises(Minimum& minimum, const Text& key, bool common) {
    if (!minimum.inForce || !StartsWith(key, 0, minimum.key)) {
        return 0;
    }
    minimum.seen = minimum.seen || common;
    const int start = minimum.key[0] == 'F' ? 6 : 8;
    int end = key.Find(',', start);
    if (end < 0) {
        end = key.Length();
    }
    return TextToInt(key.chars + start, end - start) < minimum.value ? end : 0;
}

// A file of DOS 6 configuration blocks ([MENU], [COMMON], one block per choice) applies the lines
// before its first block and those of [COMMON] blocks to every choice, so the additions go into
// a [COMMON] block at its end. FreeDOS marks a line of some choices only with a "12?" in front:
// its lines count as different from the definition's, and the end of the file applies to all.
bool RewriteConfigSys(SystemFileUpdate& update) {
    Minimum files = MakeMinimum("FILES=", Definition.FilesMinimum);
    Minimum buffers = MakeMinimum("BUFFERS=", Definition.BuffersMinimum);
    bool common = true;
    bool changed = false;
    uint8_t held = 0;
    while (update.existing && !AtEndOfText(update.previous)) {
        bool continues = false;
        const Text line = ReadLineHead(update.previous, &continues);
        // Only the first 255 characters take part; a longer line is written back whole.
        Text key = LineKey(line);
        if (key.At(0) == '[') {
            common = key.Equals("[COMMON]");
        }
        if (common && !continues) {
            held |= MatchingLines(Definition.ConfigLines, ListConfigLines, line);
        }
        if (key.At(0) == '!') {
            key.DeleteAt(0);
        }
        const int raisedFiles = Raises(files, key, common);
        const int raisedBuffers = Raises(buffers, key, common);
        if (raisedFiles != 0 || raisedBuffers != 0) {
            WriteSetting(update.writer, raisedFiles != 0 ? files : buffers,
                         SubText(key, raisedFiles + raisedBuffers, 255));
            if (continues) {
                SkipLineRest(update.previous);
            }
            changed = true;
            continue;
        }
        WriteText(update.writer, line);
        EndCopiedLine(update.previous, update.writer, continues);
    }
    const uint8_t added = UsedLines(ListConfigLines) & ~held;
    if (added != 0 || Missing(files) || Missing(buffers)) {
        if (!common) {
            WriteText(update.writer, "[COMMON]");
            EndLine(update.writer);
        }
        changed = true;
    }
    Minimum* const minimums[] = {&files, &buffers};
    for (Minimum* minimum : minimums) {
        if (Missing(*minimum)) {
            WriteSetting(update.writer, *minimum, Text());
        }
    }
    WriteLines(update.writer, Definition.ConfigLines, added, false);
    return changed;
}

}  // namespace

void OfferConfigUpdate() {
    if (UpdateConfigSys(true)) {
        OfferWithNote(Definition.ConfigNote, ListConfigNote, UpdateQuestion(ConfigSysPath()),
                      [] { UpdateConfigSys(); });
    }
}

bool UpdateConfigSys(bool trial) {
    return RewriteSystemFile(ConfigSysPath(), trial, RewriteConfigSys);
}
