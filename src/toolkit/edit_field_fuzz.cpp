// The character edit field with an arbitrary picture, caller's text, place and width, fed
// arbitrary keys.
#include "field_run.h"
#include "toolkit/edit_field.h"
#include "toolkit/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    FieldRun run;
    if (!RunEditField(input, FieldCharacter, run)) {
        return 0;
    }
    // Enter, Esc or an exit key hands back the characters of the placeholder positions.
    if (run.end == FuzzPc::End::Returned) {
        int placeholders = 0;
        for (int i = 0; i < run.expanded.Length(); ++i) {
            placeholders += IsPictureLetter(run.expanded.At(i));
        }
        FUZZ_CHECK(run.text.Length() == placeholders);
    }
    return 0;
}
