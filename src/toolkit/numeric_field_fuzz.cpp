// The numeric edit field with an arbitrary picture, caller's text and place, fed arbitrary keys:
// a field of number placeholders is left only with a number formatted to its picture.
#include <regex>
#include <string>

#include "field_run.h"
#include "toolkit/edit_field.h"
#include "toolkit/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    FieldRun run;
    if (!RunEditField(input, FieldNumeric, run)) {
        return 0;
    }
    const std::string picture(reinterpret_cast<const char*>(run.expanded.chars),
                              run.expanded.Length());
    static const std::regex NumberPicture("[#Z]*(\\.[#Z]*)?");
    if (run.end != FuzzPc::End::Returned || !std::regex_match(picture, NumberPicture) ||
        picture.find_first_of("#Z") == std::string::npos) {
        return 0;
    }
    const int n = run.expanded.Length();
    const int decimals = DecimalPlaces(run.expanded);
    const std::string text(reinterpret_cast<const char*>(run.text.chars), run.text.Length());
    FUZZ_CHECK(static_cast<int>(text.size()) == n);
    static const std::regex Formatted(" *-?[0-9]+(\\.[0-9]+)?");
    FUZZ_CHECK(std::regex_match(text, Formatted));
    if (decimals > 0) {
        FUZZ_CHECK(text[n - decimals - 1] == '.');
    }
    return 0;
}
