// How an edit field of type 'N' differs from a character field: numbers typed from the left,
// a point that divides the field, and no way out until it holds a number that fits.
#include "toolkit/field_state.h"
#include "toolkit/picture.h"
#include "toolkit/screen.h"
#include "util/number_text.h"
#include "util/text.h"

namespace field {

namespace {

constexpr uint8_t Point = '.';
constexpr uint8_t Minus = '-';

void TypedPoint(Field& f) {
    const int pointPosition = f.n - f.decimals;
    if (f.decimals == 0 || f.position > pointPosition) {
        RefusedTone();
        return;
    }
    const bool hadMinus = f.buffer.Find(Minus) >= 0;
    const Real value = TextToReal(SubText(f.buffer, 0, f.position - 1));
    f.buffer = RealToText(value, static_cast<int16_t>(f.n), static_cast<int16_t>(f.decimals));
    f.position = pointPosition;
    // A negative zero keeps its sign.
    if (hadMinus && TextToReal(f.buffer).IsZero() && f.position > 2) {
        SetChar(f, pointPosition - 2, Minus);
    }
    f.column = f.x + pointPosition;
    f.position = pointPosition + 1;
    WriteAt(f.buffer, FieldColour, f.x, f.y);
}

}  // namespace

void StartNumeric(Field& f) {
    f.width = 0;
    f.freshEntry = true;
    f.decimals = DecimalPlaces(f.picture);
}

void FreshEntryRule(Field& f) {
    if (f.freshEntry && IsNumericChar(f.key) && f.key != Blank) {
        f.buffer.Clear();
        PadText(f.buffer, f.callerLength, true);
        WriteAt(f.buffer, FieldColour, f.x, f.y);
        f.freshEntry = false;
    }
}

void PutNumericChar(Field& f) {
    if (f.key == Point) {
        TypedPoint(f);
        return;
    }
    // Digits and the minus are always overtyped, whatever the insert mode.
    SetChar(f, f.position, f.key);
    const uint8_t shown[2] = {f.key, 0};
    WriteAt(reinterpret_cast<const char*>(shown), FieldColour, static_cast<uint8_t>(f.column), f.y);
    MoveFieldCursor(f, Forward);
}

void DeleteNumeric(Field& f) {
    f.buffer.DeleteAt(f.position - 1);
    if (f.position > f.n - f.decimals) {
        // The decimals close up from the right.
        f.buffer.Append('0');
    } else {
        // The integer part closes up from the left.
        f.buffer.InsertAt(0, Blank);
    }
}

void WritePoint(Field& f) {
    SetChar(f, f.position, Point);
    WriteAt(".", FieldColour, static_cast<uint8_t>(f.column), f.y);
}

bool CheckNumber(const Field& f, Text& text) {
    Text number = f.buffer;
    StripBlanks(number);
    if (number.At(0) == Point) {
        number.InsertAt(0, '0');
    }
    Real value;
    if (!ReadReal(number, true, &value)) {
        return false;
    }
    const Text formatted =
        RealToText(value, static_cast<int16_t>(f.n), static_cast<int16_t>(f.decimals));
    if (formatted.Length() > f.n) {
        return false;
    }
    text = formatted;
    return true;
}

}  // namespace field
