#include "toolkit/dialogs.h"

#include "platform/console.h"
#include "toolkit/boxes.h"
#include "toolkit/choice_work.h"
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

void DropLeadingBar(Text& list) {
    if (list.At(0) == Bar) {
        list.DeleteAt(0);
    }
}

// Item number of a list of items of width characters, each followed by a bar.
void GetItem(const Text& list, int width, int number, Text& item) {
    const int start = (number - 1) * (width + 1);
    item.Clear();
    for (int i = start; i < start + width && i < list.Length(); ++i) {
        item.Append(list.chars[i]);
    }
}

// The first character of the item that is no blank; 0 for a blank item.
uint8_t ItemLetter(const Text& list, int width, int number) {
    const int start = (number - 1) * (width + 1);
    for (int i = start; i < start + width && i < list.Length(); ++i) {
        if (list.chars[i] != Blank) {
            return list.chars[i];
        }
    }
    return 0;
}

void DrawItems(ChoiceWork& w, int first) {
    for (int k = 1; k <= w.visible && first + k - 1 <= w.count; ++k) {
        GetItem(w.list, w.width, first + k - 1, w.item);
        PadText(w.item, w.width, true);
        WriteAt(w.item, FieldColour, static_cast<uint8_t>(w.left + 1),
                static_cast<uint8_t>(w.top + k));
    }
}

// The area "TARGET", in any case.
bool IsTargetArea(const char* area) {
    constexpr char Target[] = "TARGET";
    KeyState.ExtendedKey = false;
    int i = 0;
    for (; area[i] != 0; ++i) {
        if (UpperKey(static_cast<uint8_t>(area[i])) != static_cast<uint8_t>(Target[i])) {
            return false;
        }
    }
    return Target[i] == 0;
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
    const bool yesFirst = UpperKey(defaultAnswer) == 'Y';
    Text labels = *(yesFirst ? DialogState.YesLabel : DialogState.NoLabel);
    labels.Append(Bar);
    labels.Append(*(yesFirst ? DialogState.NoLabel : DialogState.YesLabel));
    Text result;
    ChoiceBar(yesFirst ? "Y|N" : "N|Y", labels, result, restoreColour);
    ClearBlock(restoreColour, left, row, static_cast<uint8_t>(d + 2), 3);
    return result.At(0) == 'Y';
}

void ChoiceBar(const char* keys, const Text& labels, Text& result, uint8_t restoreColour) {
    ChoiceWork& w = platform::HookStackTenant(ChoiceWorkPlace);
    w.list = labels;
    if (w.list.IsEmpty()) {
        w.list = keys;
    }
    DropLeadingBar(w.list);
    w.keyList = keys;
    DropLeadingBar(w.keyList);
    w.width = w.list.Find(Bar);
    const int keyWidth = w.keyList.Find(Bar);
    w.list.Append(Bar);
    w.count = w.list.Length() / (w.width + 1);
    w.visible = w.count < MostVisibleItems ? w.count : MostVisibleItems;

    const int cx = platform::ConsoleWhereX();
    const int cy = platform::ConsoleWhereY();
    w.left = OnScreen(cx + 3 + w.width < 78 ? cx + 3 : cx - w.width - 2);
    // A list that fits neither below nor above the cursor starts at the top row.
    w.top = OnScreen(cy + w.visible <= 24 ? cy - 1 : cy - w.visible - 1);
    DrawBox(FieldColour, w.left, w.top, static_cast<uint8_t>(w.width + 2),
            static_cast<uint8_t>(w.visible + 2), true, true);
    int index = 1;
    int pos = 1;
    bool scrolled = true;  // the items are drawn again, from the one at the top row on
    uint8_t key = 0;
    do {
        if (scrolled) {
            DrawItems(w, index - pos + 1);
            scrolled = false;
        }
        if (w.count > w.visible) {
            const uint8_t bottom = static_cast<uint8_t>(w.top + w.visible + 1);
            WriteAt(index != pos ? "\x18" : "\xC4", FieldColour, static_cast<uint8_t>(w.left + 3),
                    bottom);
            WriteAt(w.count - (index - pos) > w.visible ? "\x19" : "\xC4", FieldColour,
                    static_cast<uint8_t>(w.left + 4), bottom);
        }
        GetItem(w.list, w.width, index, w.item);
        PadText(w.item, w.width, true);
        const uint8_t itemRow = static_cast<uint8_t>(w.top + pos);
        WriteAt(w.item, SelectedItemColour, static_cast<uint8_t>(w.left + 1), itemRow);
        key = UpperKey(GetKey());
        WriteAt(w.item, FieldColour, static_cast<uint8_t>(w.left + 1), itemRow);
        if (key == Key::Up) {
            if (index > 1) {
                --index;
                if (pos > 1) {
                    --pos;
                } else {
                    scrolled = true;
                }
            }
        } else if (key == Key::Down) {
            if (index < w.count) {
                ++index;
                if (pos < w.visible) {
                    ++pos;
                } else {
                    scrolled = true;
                }
            }
        } else if (key != Key::Enter && key != Key::Esc && key != Key::Space) {
            int match = 0;
            for (int k = 1; k <= w.count && match == 0; ++k) {
                const uint8_t letter = ItemLetter(w.list, w.width, k);
                if (letter != 0 && letter == key) {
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
    ClearBlock(restoreColour, w.left, w.top, static_cast<uint8_t>(w.width + 2),
               static_cast<uint8_t>(w.visible + 2));
    if (key == Key::Esc) {
        result = "N";
    } else {
        GetItem(w.keyList, keyWidth, index, result);
    }
}

void ErrorBox(const Text& message, const char* area) {
    Beep(BeepAttention);
    const int length = message.Length();
    const uint8_t x = OnScreen((78 - length) / 2);
    DrawBox(ErrorBoxColour, x, 19, static_cast<uint8_t>(length + 2), 3, true, true);
    WriteAt(message, ErrorBoxColour, static_cast<uint8_t>(x + 1), 20);
    GetKey();
    const uint8_t colour = IsTargetArea(area) ? DialogState.TargetAreaColour : BackdropColour;
    ClearBlock(colour, x, 19, static_cast<uint8_t>(length + 2), 3);
}
