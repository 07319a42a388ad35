#include "toolkit/edit_field.h"

#include "platform/console.h"
#include "toolkit/cursor.h"
#include "toolkit/field_state.h"
#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "toolkit/picture.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"
#include "util/text.h"

namespace field {

namespace {

constexpr int TabStep = 6;
constexpr uint8_t Hidden = 'B';
// The keys' handlers take the field's type as a template argument, chosen once by EditField:
// a program that edits no number then links none of the numeric half. A type that is neither
// C nor N has a handling of its own.
constexpr uint8_t OtherFieldType = 0;

// Text from a position on, with the characters of hidden positions shown as blanks.
Text Masked(const Field& f, const Text& text, int firstPosition) {
    // firstPosition ties the text to the picture: for a text starting at position 5, index 0 is
    // checked against picture index 4.
    Text shown = text;
    for (int i = 0; i < shown.Length(); ++i) {
        if (f.picture.At(firstPosition - 1 + i) == Hidden) {
            shown.Put(i, Blank);
        }
    }
    return shown;
}

void Click(const Field& f) {
    // End reaches the edge by repeated moves and would click without reason, so it stays silent,
    // as does a field whose caller passed a single character.
    if (f.key != Key::End && f.callerLength != 1) {
        PlayTone(6000, 10);
    }
}

void ScrollOrMove(Field& f, int step) {
    if (f.width == 0) {
        f.column += step;
        return;
    }
    // position has already changed here. With width 10 and firstVisible 1, position 11 shifts the
    // window to 2..11 and leaves the column where it is, while position 10 just moves the column.
    if (f.position < f.firstVisible || f.position >= f.firstVisible + f.width) {
        f.firstVisible += step;
        RewriteVisible(f);
    } else {
        f.column += step;
    }
}

bool CanMove(const Field& f, int direction) {
    return direction == Forward ? f.position < f.n : f.position > 1;
}

void SkipLeadingLiterals(Field& f) {
    while (IsLiteral(f, f.position) && CanMove(f, Forward)) {
        MoveFieldCursor(f, Forward);
    }
}

void GoHome(Field& f) {
    // Nothing is redrawn for the reset of firstVisible, so a caller that may have been scrolled
    // sets redraw itself.
    f.position = 1;
    f.column = f.x;
    f.firstVisible = 1;
    SkipLeadingLiterals(f);
}

// The buffer keeps its length: the rest moves left and a blank enters at its end.
void RemoveAtCursor(Field& f) {
    // Literals to the right of the cursor are shifted along with the text; RealignLiterals has to
    // follow to put them back.
    const int length = f.buffer.Length();
    for (int p = f.position; p < length; ++p) {
        SetChar(f, p, CharAt(f, p + 1));
    }
    SetChar(f, length, Blank);
}

void RealignLiterals(Field& f, int direction) {
    // Repairs the literals after the buffer was shifted by one place. Each pass moves the
    // character standing on a literal's position one further in the direction of the shift, over
    // the displaced literal, and writes the literal back.
    const int q = f.position;
    if (direction == Forward) {
        // Inserting 9 at the start of "12-34" under "##-##" first gives "912-3". At i = 3 the 2
        // moves to position 4 and the bar returns, which makes "91-23". Going upwards carries a
        // character across several literals in a row.
        for (int i = q + 1; i <= f.n - 1; ++i) {
            if (IsLiteral(f, i)) {
                SetChar(f, i + 1, CharAt(f, i));
                SetChar(f, i, f.picture.At(i - 1));
            }
        }
        if (IsLiteral(f, f.n)) {
            SetChar(f, f.n, f.picture.At(f.n - 1));
        }
    } else {
        // Deleting the first character of "12-34" gives "2-34 "; at i = 3 the 3 moves to position
        // 2 and the result is "23-4 ". This direction has to run downwards for neighbouring
        // literals.
        for (int i = f.n; i >= q && i >= 2; --i) {
            if (IsLiteral(f, i)) {
                SetChar(f, i - 1, CharAt(f, i));
                SetChar(f, i, f.picture.At(i - 1));
            }
        }
        if (IsLiteral(f, 1)) {
            SetChar(f, 1, f.picture.At(0));
        }
    }
}

void WordLeft(Field& f) {
    // At the start of a word, or outside one, first go back to the nearest word character; inside
    // a word this part is skipped.
    if (f.position == 1 || !IsWordChar(CharAt(f, f.position - 1))) {
        do {
            MoveFieldCursor(f, Back);
        } while (!IsWordChar(CharAt(f, f.position)) && !f.atEdge);
    }
    // Looks at the character before the cursor, so the cursor stops on the first letter of the
    // word and not in front of it.
    while (f.position > 1 && IsWordChar(CharAt(f, f.position - 1)) && !f.atEdge) {
        MoveFieldCursor(f, Back);
    }
}

void WordRight(Field& f) {
    // The test looks at the character just passed, so the loop ends one position beyond the first
    // character that is not part of the word. The next loop passes over further separators.
    if (IsWordChar(CharAt(f, f.position))) {
        do {
            MoveFieldCursor(f, Forward);
        } while (IsWordChar(CharAt(f, f.position - 1)) && !f.atEdge);
    }
    while (!IsWordChar(CharAt(f, f.position)) && !f.atEdge) {
        MoveFieldCursor(f, Forward);
    }
    if (f.atEdge && !IsBlank(f.buffer)) {
        // The walk back needs this limit: with a blank literal in front, a move back from the
        // first placeholder bounces to the same position, and the loop would not end.
        int firstEditable = 1;
        while (IsLiteral(f, firstEditable) && firstEditable < f.n) {
            ++firstEditable;
        }
        // Back over the blanks that end the field: the cursor stops just after the text.
        while (f.position > firstEditable && CharAt(f, f.position - 1) == Blank) {
            MoveFieldCursor(f, Back);
        }
    }
}

// Just after the text's last character (on the last position of a full field), wherever the
// cursor stands: what the field gives back is then what it shows. The key's handling starts
// with atEdge false.
void EndOfText(Field& f) {
    int end = f.n;
    while (end > 0 && CharAt(f, end) == Blank) {
        --end;
    }
    const int wanted = end < f.n ? end + 1 : f.n;
    while (!f.atEdge && f.position < wanted) {
        MoveFieldCursor(f, Forward);
    }
    while (!f.atEdge && f.position > wanted) {
        MoveFieldCursor(f, Back);
    }
}

template <uint8_t Type>
void ControlKey(Field& f) {
    switch (f.key) {
        case Key::Backspace:
            MoveFieldCursor(f, Back);
            if (Type == FieldCharacter) {
                f.redraw = true;
                if (CursorState.InsertMode) {
                    RemoveAtCursor(f);
                    RealignLiterals(f, Back);
                } else {
                    SetChar(f, f.position, Blank);
                }
            }
            break;
        case Key::Left:
            MoveFieldCursor(f, Back);
            break;
        case Key::Right:
            MoveFieldCursor(f, Forward);
            break;
        case Key::CtrlLeft:
            WordLeft(f);
            break;
        case Key::CtrlRight:
            WordRight(f);
            break;
        case Key::Home:
            f.redraw = f.firstVisible > 1;
            GoHome(f);
            break;
        case Key::End:
            EndOfText(f);
            break;
        case Key::Del:
            f.redraw = true;
            if (Type == FieldNumeric) {
                DeleteNumeric(f);
            } else {
                RemoveAtCursor(f);
                RealignLiterals(f, Back);
            }
            break;
        case Key::Ins: {
            CursorRecord scratch = {};
            ToggleInsertMode(scratch);
            break;
        }
        case Key::F5:
            f.redraw = true;
            for (int p = f.position; p <= f.n; ++p) {
                if (!IsLiteral(f, p)) {
                    SetChar(f, p, Blank);
                }
            }
            GoHome(f);
            break;
        case Key::Tab:
            for (int i = 0; i < TabStep; ++i) {
                MoveFieldCursor(f, Forward);
            }
            break;
        case Key::ShiftTab:
            for (int i = 0; i < TabStep; ++i) {
                MoveFieldCursor(f, Back);
            }
            break;
        default:
            break;
    }
}

template <uint8_t Type>
void PutFieldChar(Field& f) {
    if (CursorState.InsertMode && Type != FieldNumeric) {
        for (int p = f.buffer.Length(); p > f.position; --p) {
            SetChar(f, p, CharAt(f, p - 1));
        }
        SetChar(f, f.position, f.key);
        RealignLiterals(f, Forward);
        if (f.hasHidden) {
            // Only the typed character's cell changes, and it shows as a blank.
            WriteAt(" ", FieldColour, static_cast<uint8_t>(f.column), f.y);
        }
        MoveFieldCursor(f, Forward);
        if (!f.hasHidden) {
            RewriteVisible(f);
        }
    } else if (Type == FieldNumeric) {
        PutNumericChar(f);
    } else {
        SetChar(f, f.position, f.key);
        uint8_t shown[2] = {f.picture.At(f.position - 1) == Hidden ? Blank : f.key, 0};
        WriteAt(reinterpret_cast<const char*>(shown), FieldColour, static_cast<uint8_t>(f.column),
                f.y);
        MoveFieldCursor(f, Forward);
    }
    PlaceCursor(f);
}

template <uint8_t Type>
void CharacterKey(Field& f) {
    if (Type == FieldNumeric) {
        FreshEntryRule(f);
    }
    const uint8_t placeholder = f.picture.At(f.position - 1);
    switch (placeholder) {
        case 'X':
        case 'B':
            PutFieldChar<Type>(f);
            break;
        case 'A':
            IsLetterChar(f.key) ? PutFieldChar<Type>(f) : RefusedTone();
            break;
        case '#':
        case 'Z':
            if (IsNumericChar(f.key) && (Type == FieldCharacter || f.key != Blank)) {
                PutFieldChar<Type>(f);
            } else {
                RefusedTone();
            }
            break;
        case 'U':
            f.key = UpperKey(f.key);
            PutFieldChar<Type>(f);
            break;
        case 'L':
            f.key = LowerKey(f.key);
            PutFieldChar<Type>(f);
            break;
        case 'S':
            if (f.position == 1 || IsWordSeparator(CharAt(f, f.position - 1))) {
                const uint8_t lower = LowerKey(f.key);
                f.key = lower != f.key ? lower : UpperKey(f.key);
            }
            PutFieldChar<Type>(f);
            break;
        default:
            break;
    }
}

template <uint8_t Type>
void EditLoop(Field& f) {
    f.redraw = false;
    f.done = false;
    KeyState.LastExitKey = 0;
    f.position = 1;
    f.column = f.x;
    f.key = 0;
    SkipLeadingLiterals(f);
    PlaceCursor(f);
    for (;;) {
        f.key = GetKey();
        if ((KeyState.ExtendedKey && IsExitKey(f.key)) || f.key == Key::Enter ||
            f.key == Key::Esc) {
            KeyState.LastExitKey = f.key;
            f.done = true;
        } else if (KeyState.ExtendedKey || f.key < Blank) {
            f.atEdge = false;
            f.freshEntry = false;
            ControlKey<Type>(f);
            if (f.redraw) {
                f.redraw = false;
                if (!f.hasHidden) {
                    RewriteVisible(f);
                }
            }
            PlaceCursor(f);
        } else {
            CharacterKey<Type>(f);
        }
        // A one-character field ends after any key but Ins.
        if (f.done || (f.buffer.Length() == 1 && f.key != Key::Ins)) {
            return;
        }
    }
}

}  // namespace

bool IsLiteral(const Field& f, int position) {
    return !IsPictureLetter(f.picture.At(position - 1));
}

uint8_t CharAt(const Field& f, int position) {
    return f.buffer.At(position - 1);
}

void SetChar(Field& f, int position, uint8_t ch) {
    f.buffer.Put(position - 1, ch);
}

void RefusedTone() {
    PlayTone(1000, 100);
}

void PlaceCursor(const Field& f) {
    platform::ConsoleGotoXY(static_cast<uint8_t>(f.column), f.y);
}

// A field without a width never scrolls (its first visible position stays 1) and shows all n.
void RewriteVisible(const Field& f) {
    WriteAt(Masked(f, SubText(f.buffer, f.firstVisible - 1, f.width == 0 ? f.n : f.width),
                   f.firstVisible),
            FieldColour, f.x, f.y);
}

// Makes one step and then passes over literals in the same direction, scrolling at each position.
// Callers that loop on it must watch atEdge, since at an end the position may not change.
void MoveFieldCursor(Field& f, int direction) {
    if (CanMove(f, direction)) {
        f.position += direction;
        ScrollOrMove(f, direction);
        while (IsLiteral(f, f.position) && CanMove(f, direction)) {
            if (f.type == FieldNumeric && f.picture.At(f.position - 1) == '.') {
                WritePoint(f);
            }
            f.position += direction;
            ScrollOrMove(f, direction);
        }
    } else {
        Click(f);
    }
    f.atEdge = f.position == 1 || f.position == f.n;
    if (IsLiteral(f, f.position)) {
        // The move ran into literals at an end: back onto the last placeholder before them.
        MoveFieldCursor(f, -direction);
        // Under "(###)" a move forward from position 4 reaches the closing literal and comes back
        // to 4. That is neither 1 nor n, so the inner call cleared atEdge and it is set again
        // here.
        f.atEdge = true;
        PlayTone(6000, 10);
    }
}

}  // namespace field

void ShowField(uint8_t x, uint8_t y, uint8_t attr, uint8_t width, const Text& text) {
    // Width 0 shows the whole text.
    WriteAt(SubText(text, 0, width == 0 ? Text::Capacity : width), attr, x, y);
}

void EditField(uint8_t x, uint8_t y, Text& text, uint8_t type, const Text& picture, uint8_t width,
               uint8_t finalAttr) {
    using namespace field;
    Field& f = platform::HookStackTenant(EditedFieldPlace);
    f = {};
    f.x = x;
    f.y = y;
    f.type = type;
    f.width = width;
    // Named, so that the frame needs no realigning (see Text).
    const Text expanded = ExpandPicture(picture);
    f.picture = expanded;
    f.n = f.picture.Length();
    f.hasHidden = f.picture.Find(Hidden) >= 0;
    ShowField(x, y, FieldColour, width, Masked(f, text, 1));
    CursorRecord saved = {};
    CursorControl(CursorRead, saved);
    f.firstVisible = 1;
    f.buffer = text;
    f.callerLength = text.Length();
    // Shows the shape of the current mode: two flips leave the mode as it was.
    CursorState.InsertMode = !CursorState.InsertMode;
    CursorRecord scratch = saved;
    ToggleInsertMode(scratch);
    if (type == FieldNumeric) {
        StartNumeric(f);
        for (;;) {
            EditLoop<FieldNumeric>(f);
            if (CheckNumber(f, text)) {
                break;
            }
            RefusedTone();
        }
    } else {
        if (type == FieldCharacter) {
            EditLoop<FieldCharacter>(f);
        } else {
            EditLoop<OtherFieldType>(f);
        }
        // The buffer holds what was typed: the text is made of it again.
        text.Clear();
        for (int p = 1; p <= f.n; ++p) {
            if (!IsLiteral(f, p)) {
                text.Append(CharAt(f, p));
            }
        }
    }
    // The returned text in its final colour, hidden positions still blank; the buffer is done
    // with and shows it.
    Text& shown = f.buffer;
    shown = text;
    for (int p = 1, i = 0; p <= f.n && i < shown.Length(); ++p) {
        if (!IsLiteral(f, p)) {
            if (f.picture.At(p - 1) == Hidden) {
                shown.Put(i, Blank);
            }
            ++i;
        }
    }
    ShowField(x, y, finalAttr == 0 ? FieldColour : finalAttr, f.width, shown);
    CursorControl(CursorSetShape, saved);
}
