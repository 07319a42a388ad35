// The uninstaller's texts block: what it says, between the markers "UNITEXT1" and "UNITEXT2" in
// its initialised data. UNINSTAL.EXE is built with the English ones; setup86 build writes the
// product's language into the copy it puts in the target.
#pragma once

#include <cstdint>

#include "uninstall/uninstall_text_list.h"
#include "util/counted_string.h"

struct UninstallTexts {
    CountedString<8> StartMarker;
#define UNINSTALL_TEXT_FIELD(field, name, capacity, room, values, english) \
    CountedString<capacity> field;
    UNINSTALL_TEXTS(UNINSTALL_TEXT_FIELD)
#undef UNINSTALL_TEXT_FIELD
    CountedString<8> EndMarker;
};

extern UninstallTexts UninstallerTexts;

constexpr UninstallTexts EnglishUninstallTexts() {
    UninstallTexts texts{};
    texts.StartMarker = CountedString<8>("UNITEXT1");
#define UNINSTALL_TEXT_ENGLISH(field, name, capacity, room, values, english) \
    texts.field = CountedString<capacity>(english);
    UNINSTALL_TEXTS(UNINSTALL_TEXT_ENGLISH)
#undef UNINSTALL_TEXT_ENGLISH
    texts.EndMarker = CountedString<8>("UNITEXT2");
    return texts;
}

// The text with its value in.
template <int N>
Text Filled(const CountedString<N>& text, const Text& value) {
    return FilledText(&text.count, N, &value, nullptr);
}
