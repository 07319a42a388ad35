// The state of the edit field while it runs, shared by its character and numeric halves.
#pragma once

#include <cstdint>

#include "platform/hook_stack.h"
#include "util/counted_string.h"

namespace field {

// The small members come first: they then lie within a byte's displacement of the record's
// address, and each use of one takes three bytes less than behind the two texts.
struct Field {
    uint8_t x;
    uint8_t y;
    uint8_t type;
    uint8_t width;
    int n;  // positions 1..n
    int callerLength;
    bool hasHidden;  // the picture holds a B
    int position;
    int column;
    int firstVisible;
    bool atEdge;
    bool redraw;
    bool done;
    uint8_t key;  // the key being handled
    int decimals;
    bool freshEntry;
    Text buffer;
    Text picture;  // expanded
};

// The field being edited lies in the console hook's stack, which no child uses meanwhile, at a
// place that its functions address directly instead of through a pointer from the frame.
constexpr platform::HookStackPlace<Field> EditedFieldPlace = {0};

constexpr int Forward = 1;
constexpr int Back = -1;

bool IsLiteral(const Field& f, int position);
// The buffer character at a position (1-based); 0 outside the buffer.
uint8_t CharAt(const Field& f, int position);
void SetChar(Field& f, int position, uint8_t ch);
void MoveFieldCursor(Field& f, int direction);
// Writes the visible part of the field in the editing colour.
void RewriteVisible(const Field& f);
void RefusedTone();
void PlaceCursor(const Field& f);

// The numeric half.
void StartNumeric(Field& f);
void FreshEntryRule(Field& f);
void PutNumericChar(Field& f);
void DeleteNumeric(Field& f);
void WritePoint(Field& f);
// Formats the buffer into text; false when it holds no number that fits.
bool CheckNumber(const Field& f, Text& text);

}  // namespace field
