#include "sysfiles/config_sys.h"

#include "core/install_definition.h"
#include "sysfiles/earlier_record.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/record_notes.h"
#include "sysfiles/system_file.h"
#include "sysfiles/system_lines.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

// A minimum of the definition: FILES= or BUFFERS= is raised to it where the file sets less, and
// added where no part of the file that every configuration runs sets it.
struct Minimum {
    const char* key;
    const CountedString<5>* stored;
    int32_t value;  // 0 or 1 asks for nothing
    bool seen;      // in a part of the file that every configuration runs
};

Minimum MakeMinimum(const char* key, const CountedString<5>& stored) {
    return {key, &stored, TextToInt(stored), false};
}

bool Missing(const Minimum& minimum) {
    return minimum.value > 1 && !minimum.seen;
}

// The setting's key and the value as stored, blanks removed.
void WriteSetting(TextWriter& writer, const Minimum& minimum) {
    WriteText(writer, minimum.key);
    const CountedString<5>& stored = *minimum.stored;
    for (int i = 0; i < stored.Length(); ++i) {
        if (stored.chars[i] != Blank) {
            WriteBytes(writer, &stored.chars[i], 1);
        }
    }
}

// Where what follows the old value starts in the key (BUFFERS=10,8 keeps its ",8") when the
// line is a setting of this kind whose value is below the minimum; 0 otherwise.
int Raises(Minimum& minimum, const Text& key, bool common) {
    if (minimum.value <= 1 || !StartsWith(key, 0, minimum.key)) {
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
//
// A line that an earlier version of the product added and this one does not is dropped.
bool RewriteConfigSys(SystemFileUpdate& update) {
    SystemFileNotes& notes = Notes().config;
    StartNotes(notes, update);
    Minimum minimums[] = {MakeMinimum("FILES=", Definition.FilesMinimum),
                          MakeMinimum("BUFFERS=", Definition.BuffersMinimum)};
    bool common = true;
    uint8_t held = 0;
    while (update.existing && !AtEndOfText(update.previous)) {
        bool continues = false;
        const Text line = ReadLineHead(update.previous, &continues);
        // Only the first 255 characters take part; a longer line is written back whole.
        Text key = LineKey(line);
        const uint8_t first = key.At(0);
        if (first == '[') {
            common = key.Equals("[COMMON]");
        }
        const uint8_t matching =
            continues ? 0 : MatchingLines(Definition.ConfigLines, ListConfigLines, line);
        if (common) {
            held |= matching;
        }
        if (first == '!') {
            key.DeleteAt(0);
        }
        // Its [COMMON] line stays for the lines of other products that may follow it.
        if (!continues && matching == 0 && !(first == '[' && common) && AddedEarlier(notes, line)) {
            update.changed = true;
            continue;
        }
        bool raised = false;
        for (Minimum& minimum : minimums) {
            if (const int rest = Raises(minimum, key, common)) {
                // What followed the old value stays.
                WriteSetting(update.writer, minimum);
                WriteBytes(update.writer, key.chars + rest,
                           static_cast<uint16_t>(key.Length() - rest));
                EndLine(update.writer);
                raised = true;
            }
        }
        if (raised) {
            if (continues) {
                SkipLineRest(update.previous);
            }
            update.changed = true;
            continue;
        }
        WriteText(update.writer, line);
        EndCopiedLine(update.previous, update.writer, continues);
    }
    const uint8_t added = UsedLines(ListConfigLines) & ~held;
    bool missing = false;
    for (const Minimum& minimum : minimums) {
        missing = missing || Missing(minimum);
    }
    if (added != 0 || missing) {
        if (!common) {
            WriteText(update.writer, "[COMMON]");
            EndLine(update.writer);
            notes.extra = true;
        }
        update.changed = true;
    }
    for (const Minimum& minimum : minimums) {
        if (Missing(minimum)) {
            WriteSetting(update.writer, minimum);
            EndLine(update.writer);
        }
    }
    WriteLines(update.writer, Definition.ConfigLines, added, false);
    notes.added |= added;
    return update.changed;
}

void NoteConfigMade() {
    Notes().config.valid = true;
}

}  // namespace

void OfferConfigUpdate() {
    UpdateConfigSys(true);
}

void UpdateConfigSys(bool ask) {
    const Text path = ConfigSysPath();
    Notes().config.path = path;
    UpdateSystemFile(path, RewriteConfigSys, ask ? &Definition.ConfigNote : nullptr, ListConfigNote,
                     NoteConfigMade);
}
