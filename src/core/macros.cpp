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

// How a value goes into the text: as it is, without any blank, or without trailing blanks.
enum class Blanks { Kept, Removed, TrailingRemoved };

void InsertValue(Text& text, int at, const uint8_t* chars, int length, Blanks blanks) {
    if (blanks == Blanks::TrailingRemoved) {
        while (length > 0 && chars[length - 1] == Blank) {
            --length;
        }
    }
    for (int i = 0; i < length; ++i) {
        if (blanks != Blanks::Removed || chars[i] != Blank) {
            text.InsertAt(at++, chars[i]);
        }
    }
}

template <int N>
void InsertValue(Text& text, int at, const CountedString<N>& value, Blanks blanks) {
    InsertValue(text, at, value.chars, value.Length(), blanks);
}

// The value of the macro goes in at the place where it stood; whatever is pushed past 255
// characters drops off.
void InsertValueOf(uint8_t letter, int number, Text& text, int at) {
    switch (letter) {
        case 'S':
            InsertValue(text, at, CoreState.SourceDrive, Blanks::Kept);
            break;
        case 'D':
            InsertValue(text, at, CoreState.TargetDirectory.chars,
                        CoreState.TargetDirectory.IsEmpty() ? 0 : 1, Blanks::Kept);
            break;
        case 'N':
            InsertValue(text, at, Definition.File(number).FileName, Blanks::Removed);
            break;
        case 'P':
            if (number == 0) {
                InsertValue(text, at, Definition.DefaultDirectory, Blanks::Removed);
            } else {
                InsertValue(text, at, Definition.File(number).SubDirectory, Blanks::Removed);
            }
            break;
        case 'R':
            InsertValue(text, at, Definition.File(number).Question, Blanks::TrailingRemoved);
            break;
        case 'F':
            InsertValue(text, at, Definition.DecompressorName, Blanks::Removed);
            break;
        default:
            break;
    }
}

}  // namespace

void ExpandMacros(Text& buffer) {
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
            number = TextToInt(buffer.chars + k, buffer.Length() - k < 2 ? buffer.Length() - k : 2);
            buffer.DeleteAt(k, 2);
            if (number < 0 || number > FileEntryCount) {
                number = 0;
            }
            if (number == 0 && letter != 'P') {
                number = 1;
            }
        }
        InsertValueOf(letter, number, buffer, k);
        k = buffer.Find(MacroMarker);
    }
}
