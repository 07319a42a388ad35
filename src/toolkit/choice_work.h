// What a choice bar works with, in the console hook's stack.
#pragma once

#include <cstdint>

#include "platform/hook_stack.h"
#include "util/counted_string.h"

// A choice bar asks while no child runs, so its work lies in the hook's stack, at a place that
// its functions address directly instead of in the frame. The small members come first, within
// a byte's displacement of the record.
struct ChoiceWork {
    uint8_t left;
    uint8_t top;
    int width;  // of an item of the list
    int count;
    int visible;
    Text list;  // the items, each followed by a bar
    Text keyList;
    Text item;  // the one being drawn, padded
};
constexpr platform::HookStackPlace<ChoiceWork> ChoiceWorkPlace = {0};
