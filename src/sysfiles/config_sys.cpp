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
    Text value;       // as stored, blanks removed
    bool inForce;
    bool seen;
};

Minimum MakeMinimum(const char* key, const Text& stored) {
    Minimum minimum = {key, stored, TextToInt(stored) > 1, false};
    StripBlanks(minimum.value);
    return minimum;
}

Text Setting(const Minimum& minimum) {
    Text line = minimum.key;
    line.Append(minimum.value);
    return line;
}

bool StartsWith(const Text& text, const char* prefix) {
    for (int i = 0; prefix[i] != 0; ++i) {
        if (text.At(i) != static_cast<uint8_t>(prefix[i])) {
            return false;
        }
    }
    return true;
}

// True when the line is a setting of this kind whose value is below the minimum.
bool Raises(Minimum& minimum, const Text& key) {
    if (!minimum.inForce || !StartsWith(key, minimum.key)) {
        return false;
    }
    minimum.seen = true;
    const int start = Text(minimum.key).Length();
    return TextToInt(SubText(key, start, 3)) < TextToInt(minimum.value);
}

void WriteAdditions(TextWriter& writer, Minimum& files, Minimum& buffers) {
    Minimum* const minimums[] = {&files, &buffers};
    for (Minimum* minimum : minimums) {
        if (minimum->inForce && !minimum->seen) {
            WriteTextLine(writer, Setting(*minimum));
        }
    }
    for (int i = 1; i <= CountUsed(ListConfigLines); ++i) {
        WriteTextLine(writer, ExpandMacros(Definition.ConfigLines.Line(i)));
    }
}

}  // namespace

void OfferConfigUpdate() {
    OfferWithNote(Definition.ConfigNote, ListConfigNote, "Update your CONFIG.SYS?",
                  UpdateConfigSys);
}

void UpdateConfigSys() {
    Text path = SubText(CoreState.ComSpecPath, 0, 1);
    Text oldPath = path;
    path.Append(":\\CONFIG.SYS");
    oldPath.Append(":\\CONFIG.OLD");
    Minimum files = MakeMinimum("FILES=", Definition.FilesMinimum);
    Minimum buffers = MakeMinimum("BUFFERS=", Definition.BuffersMinimum);
    TextFile previous;
    TextWriter writer;
    const SystemFileStart start = StartSystemFile(path, previous, writer);
    if (start == SystemFileStart::Failed) {
        ErrorBox("Error - Cannot create CONFIG.SYS", "TARGET");
        return;
    }
    if (start == SystemFileStart::Existing) {
        while (!AtEndOfText(previous)) {
            bool continues = false;
            const Text line = ReadLineHead(previous, &continues);
            // Only the first 255 characters take part; a longer line is written back whole.
            Text key = line;
            UpperText(key);
            StripBlanks(key);
            const bool raisedFiles = Raises(files, key);
            const bool raisedBuffers = Raises(buffers, key);
            if (raisedFiles || raisedBuffers) {
                WriteTextLine(writer, Setting(raisedFiles ? files : buffers));
                if (continues) {
                    SkipLineRest(previous);
                }
                continue;
            }
            WriteText(writer, line);
            if (continues) {
                CopyLineRest(previous, writer);
            }
            EndLine(writer);
        }
    }
    WriteAdditions(writer, files, buffers);
    FinishSystemFile(path, oldPath, start, previous, writer);
    Beep(BeepAttention);
}
