#include "core/macros.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "toolkit/key_folding.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

// A text of 255 characters holds at most 127 macros; more replacements than that can only come
// from values that bring their own macros back.
constexpr int MaxReplacements = 255;

Text ValueOf(uint8_t letter, int number) {
    switch (letter) {
        case 'S':
            return CoreState.SourceDrive;
        case 'D':
            return SubText(CoreState.TargetDirectory, 0, 1);
        case 'N':
            return StripBlanks(Definition.File(number).FileName);
        case 'P':
            return number == 0 ? StripBlanks(Definition.DefaultDirectory)
                               : StripBlanks(Definition.File(number).SubDirectory);
        case 'R':
            return TrimRight(Definition.File(number).Question);
        case 'F':
            return StripBlanks(Definition.DecompressorName);
        default:
            return Text();
    }
}

}  // namespace

Text ExpandMacros(const Text& text) {
    Text buffer = text;
    int k = buffer.Find(MacroMarker);
    for (int replacements = 0; k >= 0 && replacements < MaxReplacements; ++replacements) {
        uint8_t letter = 0;
        if (k == buffer.Length() - 1) {
            buffer.DeleteAt(k);
        } else {
            letter = UpperKey(buffer.At(k + 1));
            buffer.DeleteAt(k, 2);
        }
        int number = 0;
        if (letter == 'N' || letter == 'P' || letter == 'R') {
            number = TextToInt(SubText(buffer, k, 2));
            buffer.DeleteAt(k, 2);
            if (number < 0 || number > FileEntryCount) {
                number = 0;
            }
            if (number == 0 && letter != 'P') {
                number = 1;
            }
        }
        const Text value = ValueOf(letter, number);
        Text expanded = SubText(buffer, 0, k);
        expanded.Append(value);
        expanded.Append(SubText(buffer, k, buffer.Length() - k));
        buffer = expanded;
        k = buffer.Find(MacroMarker);
    }
    return buffer;
}
