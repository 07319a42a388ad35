#include "sysfiles/config_sys.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "sysfiles/offer_with_note.h"
#include "sysfiles/system_file.h"
#include "toolkit/dialogs.h"
#include "toolkit/key_folding.h"
#include "toolkit/tones.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

struct Minimum {
    const char* key;  // FILES= or BUFFERS=
    const CountedString<5>* stored;
    int32_t value;
    bool inForce;
    bool seen;
};

Minimum MakeMinimum(const char* key, const CountedString<5>& stored) {
    const int32_t value = TextToInt(stored);
    return {key, &stored, value, value > 1, false};
}

// The setting as a line: the key and the value as stored, blanks removed.
void WriteSetting(TextWriter& writer, const Minimum& minimum) {
    WriteText(writer, minimum.key);
    const CountedString<5>& stored = *minimum.stored;
    for (int i = 0; i < stored.Length(); ++i) {
        if (stored.chars[i] != Blank) {
            WriteBytes(writer, &stored.chars[i], 1);
        }
    }
    EndLine(writer);
}

// The length of prefix when text starts with it, else 0.
int PrefixLength(const Text& text, const char* prefix) {
    int i = 0;
    for (; prefix[i] != 0; ++i) {
        if (text.At(i) != static_cast<uint8_t>(prefix[i])) {
            return 0;
        }
    }
    return i;
}

// True when the line is a setting of this kind whose value is below the minimum.
bool Raises(Minimum& minimum, const Text& key) {
    const int start = PrefixLength(key, minimum.key);
    if (!minimum.inForce || start == 0) {
        return false;
    }
    minimum.seen = true;
    return TextToInt(key.chars + start, key.Length() - start < 3 ? key.Length() - start : 3) <
           minimum.value;
}

void WriteAdditions(TextWriter& writer, Minimum& files, Minimum& buffers) {
    Minimum* const minimums[] = {&files, &buffers};
    for (Minimum* minimum : minimums) {
        if (minimum->inForce && !minimum->seen) {
            WriteSetting(writer, *minimum);
        }
    }
    for (int i = 1; i <= CountUsed(ListConfigLines); ++i) {
        Text line = Definition.ConfigLines.Line(i);
        ExpandMacros(line);
        WriteTextLine(writer, line);
    }
}

}  // namespace

void OfferConfigUpdate() {
    OfferWithNote(Definition.ConfigNote, ListConfigNote, "Update your CONFIG.SYS?",
                  UpdateConfigSys);
}

void UpdateConfigSys() {
    Text path = SubText(CoreState.ComSpecPath, 0, 1);
    path.Append(":\\CONFIG.SYS");
    Minimum files = MakeMinimum("FILES=", Definition.FilesMinimum);
    Minimum buffers = MakeMinimum("BUFFERS=", Definition.BuffersMinimum);
    SystemFileUpdate& update = StartSystemFile(path);
    if (update.start == SystemFileStart::Failed) {
        ErrorBox("Error - Cannot create CONFIG.SYS", "TARGET");
        return;
    }
    if (update.start == SystemFileStart::Existing) {
        while (!AtEndOfText(update.previous)) {
            bool continues = false;
            const Text line = ReadLineHead(update.previous, &continues);
            // Only the first 255 characters take part; a longer line is written back whole.
            Text key = line;
            UpperText(key);
            StripBlanks(key);
            const bool raisedFiles = Raises(files, key);
            const bool raisedBuffers = Raises(buffers, key);
            if (raisedFiles || raisedBuffers) {
                WriteSetting(update.writer, raisedFiles ? files : buffers);
                if (continues) {
                    SkipLineRest(update.previous);
                }
                continue;
            }
            WriteText(update.writer, line);
            if (continues) {
                CopyLineRest(update.previous, update.writer);
            }
            EndLine(update.writer);
        }
    }
    WriteAdditions(update.writer, files, buffers);
    FinishSystemFile(path, update);
    Beep(BeepAttention);
}
