#include "field_run.h"

#include "platform/sim/sim_pc.h"
#include "toolkit/edit_field.h"
#include "toolkit/picture.h"

namespace {

// The console acts on BEL, BS, LF and CR instead of showing them; no caller's text or picture
// holds one.
Text Showable(Text text) {
    for (int i = 0; i < text.Length(); ++i) {
        const uint8_t ch = text.At(i);
        if (ch == 7 || ch == 8 || ch == 10 || ch == 13) {
            text.Put(i, '_');
        }
    }
    return text;
}

}  // namespace

bool RunEditField(FuzzInput& input, uint8_t type, FieldRun& run) {
    FuzzPc fuzz(0);
    uint8_t x = static_cast<uint8_t>(1 + input.Byte() % 80);
    const uint8_t y = static_cast<uint8_t>(1 + input.Byte() % 25);
    uint8_t width = static_cast<uint8_t>(input.Byte() % (82 - x));
    run.picture = Showable(input.Text<255>());
    run.expanded = ExpandPicture(run.picture);
    run.text = Showable(input.Text<255>());
    // The caller's text is at least as long as the field; a field shown whole (and so a
    // numeric field, which never scrolls) keeps the caller's text on its row.
    while (run.text.Length() < run.expanded.Length()) {
        run.text.Append(' ');
    }
    if (width == 0 || type == FieldNumeric) {
        if (run.expanded.Length() > 80) {
            if (type == FieldNumeric) {
                return false;
            }
            width = static_cast<uint8_t>(81 - x);
        } else {
            if (run.expanded.Length() > 81 - x) {
                x = static_cast<uint8_t>(81 - run.expanded.Length());
            }
            run.text.Truncate(81 - x);
        }
    }
    const uint8_t finalAttr = input.Byte();
    fuzz.pc.script.Load(FuzzScript(input.Rest(), 0));
    const std::vector<std::string> before = fuzz.pc.screen.Lines();
    run.end = fuzz.Run([&] { EditField(x, y, run.text, type, run.picture, width, finalAttr); });
    FUZZ_CHECK(run.end == FuzzPc::End::Returned || run.end == FuzzPc::End::ScriptUsedUp ||
               (run.end == FuzzPc::End::Exit && fuzz.code == 255));
    // Ctrl+Break ends the program with DOS's ^C and a new line at the cursor, which on row 25
    // scrolls the screen.
    if (run.end != FuzzPc::End::Exit) {
        const std::vector<std::string> after = fuzz.pc.screen.Lines();
        for (int row = 1; row <= 25; ++row) {
            FUZZ_CHECK(row == y || after[row - 1] == before[row - 1]);
        }
    }
    return true;
}
