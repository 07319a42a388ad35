// The edit field run on a fuzz input: the field's place, width, picture and caller's text, then
// the keys. What the character and the numeric field targets share.
#pragma once

#include <cstdint>

#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "util/counted_string.h"

struct FieldRun {
    Text picture;   // as given
    Text expanded;  // ExpandPicture of it
    Text text;      // the caller's text before, and after the run
    FuzzPc::End end;
};

// Runs EditField of the type on the input and checks what every field keeps to: it ends, and it
// writes on no row but its own. False when the input makes no field that a caller could ask
// for (a numeric field longer than a row).
bool RunEditField(FuzzInput& input, uint8_t type, FieldRun& run);
