#include "toolkit/dialogs.h"

#include "platform/console.h"
#include "toolkit/boxes.h"
#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"
#include "util/text.h"

constinit DialogStateRecord DialogState;

namespace {

constexpr uint8_t Bar = '|';
constexpr int MostVisibleItems = 23;

// Boxes of texts longer than the layouts allow still start on the screen.
uint8_t OnScreen(int value) {
    return static_cast<uint8_t>(value < 1 ? 1 : value);
}

Text WithoutLeadingBar(const Text& list) {
    return list.At(0) == Bar ? SubText(list, 1, list.Length() - 1) : list;
}

Text Item(const Text& list, int width, int number) {
    return SubText(list, (number - 1) * (width + 1), width);
}

void DrawItems(const Text& list, int width, int count, int visible, uint8_t left, uint8_t top,
               int first) {
    for (int k = 1; k <= visible && first + k - 1 <= count; ++k) {
        WriteAt(PadText(Item(list, width, first + k - 1), width, true), FieldColour,
                static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + k));
    }
}

}  // namespace

bool AskYesNo(const Text& question, uint8_t defaultAnswer, uint8_t row, uint8_t restoreColour) {
    FlushKeys();
    const int d = question.Length() + 2;
    const int b = (78 - d) / 2;
    const uint8_t left = OnScreen(b - 3);
    DrawBox(FieldColour, left, row, static_cast<uint8_t>(d + 2), 3, true, true);
    WriteAt(question, FieldColour, OnScreen(b - 1), static_cast<uint8_t>(row + 1));
    platform::ConsoleGotoXY(OnScreen(b - 2 + d), static_cast<uint8_t>(row + 1));
    Text result;
    if (UpperKey(defaultAnswer) == 'Y') {
        ChoiceBar("Y|N", "Yes|No ", result, restoreColour);
    } else {
        ChoiceBar("N|Y", "No |Yes", result, restoreColour);
    }
    ClearBlock(restoreColour, left, row, static_cast<uint8_t>(d + 2), 3);
    return result.At(0) == 'Y';
}

void ChoiceBar(const Text& keys, const Text& labels, Text& result, uint8_t restoreColour) {
    Text list = WithoutLeadingBar(labels.IsEmpty() ? keys : labels);
    const Text keyList = WithoutLeadingBar(keys);
    const int width = list.Find(Bar);
    const int keyWidth = keyList.Find(Bar);
    list.Append(Bar);
    const int count = list.Length() / (width + 1);
    const int visible = count < MostVisibleItems ? count : MostVisibleItems;

    const int cx = platform::ConsoleWhereX();
    const int cy = platform::ConsoleWhereY();
    const uint8_t left = OnScreen(cx + 3 + width < 78 ? cx + 3 : cx - width - 2);
    // A list that fits neither below nor above the cursor starts at the top row.
    const uint8_t top = OnScreen(cy + visible <= 24 ? cy - 1 : cy - visible - 1);
    DrawBox(FieldColour, left, top, static_cast<uint8_t>(width + 2),
            static_cast<uint8_t>(visible + 2), true, true);
    DrawItems(list, width, count, visible, left, top, 1);

    int index = 1;
    int pos = 1;
    uint8_t key = 0;
    do {
        if (count > visible) {
            const uint8_t bottom = static_cast<uint8_t>(top + visible + 1);
            WriteAt(index != pos ? "\x18" : "\xC4", FieldColour, static_cast<uint8_t>(left + 3),
                    bottom);
            WriteAt(count - (index - pos) > visible ? "\x19" : "\xC4", FieldColour,
                    static_cast<uint8_t>(left + 4), bottom);
        }
        const Text selected = PadText(Item(list, width, index), width, true);
        const uint8_t itemRow = static_cast<uint8_t>(top + pos);
        WriteAt(selected, SelectedItemColour, static_cast<uint8_t>(left + 1), itemRow);
        key = UpperKey(GetKey());
        WriteAt(selected, FieldColour, static_cast<uint8_t>(left + 1), itemRow);
        if (key == Key::Up) {
            if (index > 1) {
                --index;
                if (pos > 1) {
                    --pos;
                } else {
                    DrawItems(list, width, count, visible, left, top, index);
                }
            }
        } else if (key == Key::Down) {
            if (index < count) {
                ++index;
                if (pos < visible) {
                    ++pos;
                } else {
                    DrawItems(list, width, count, visible, left, top, index - visible + 1);
                }
            }
        } else if (key != Key::Enter && key != Key::Esc && key != Key::Space) {
            int match = 0;
            for (int k = 1; k <= count && match == 0; ++k) {
                const Text label = TrimLeft(Item(list, width, k));
                if (!label.IsEmpty() && label.At(0) == key) {
                    match = k;
                }
            }
            if (match != 0) {
                index = match;
                key = Key::Enter;
            } else {
                Beep(BeepClick);
            }
        }
    } while (key != Key::Enter && key != Key::Esc);
    KeyState.LastExitKey = key;
    ClearBlock(restoreColour, left, top, static_cast<uint8_t>(width + 2),
               static_cast<uint8_t>(visible + 2));
    result = key == Key::Esc ? Text("N") : Item(keyList, keyWidth, index);
}

void ErrorBox(const Text& message, const Text& area) {
    Beep(BeepAttention);
    const int length = message.Length();
    const uint8_t x = OnScreen((78 - length) / 2);
    DrawBox(ErrorBoxColour, x, 19, static_cast<uint8_t>(length + 2), 3, true, true);
    WriteAt(message, ErrorBoxColour, static_cast<uint8_t>(x + 1), 20);
    GetKey();
    const uint8_t colour =
        UpperText(area).Equals("TARGET") ? DialogState.TargetAreaColour : BackdropColour;
    ClearBlock(colour, x, 19, static_cast<uint8_t>(length + 2), 3);
}
