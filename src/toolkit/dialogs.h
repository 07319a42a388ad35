// The installer's modal dialogs: a Yes/No question, the choice bar it uses, and the error box.
// Each repaints its area in a colour the caller names; nothing of it stays on the screen.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

constexpr uint8_t SelectedItemColour = 0x0F;
constexpr uint8_t ErrorBoxColour = 0x4E;

// The labels of Yes and No, blanks making them as wide as each other; the first letter of each
// answers it.
constexpr int AnswerLabelCapacity = 6;
using AnswerLabel = CountedString<AnswerLabelCapacity>;

struct DialogStateRecord {
    // The repaint colour of the error box's area "TARGET": the program's main screen colour,
    // handed in by the program at start-up.
    uint8_t TargetAreaColour = 0;
    // The labels of the Yes/No question, in the program's language: handed in at start-up.
    const AnswerLabel* YesLabel = nullptr;
    const AnswerLabel* NoLabel = nullptr;
};
extern constinit DialogStateRecord DialogState;

// True when the user chose Yes; Esc always answers No. The box takes rows row..row + 2.
bool AskYesNo(const Text& question, uint8_t defaultAnswer, uint8_t row, uint8_t restoreColour);
// A list of items separated by "|", opened beside the cursor. result: the key item chosen, or
// "N" after Esc; LastExitKey is 13 or 27.
void ChoiceBar(const char* keys, const Text& labels, Text& result, uint8_t restoreColour);
// A one-line message in a red box until a key is pressed; area "TARGET" (any case) repaints in
// TargetAreaColour, anything else in BackdropColour.
void ErrorBox(const Text& message, const char* area);
