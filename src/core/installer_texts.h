// The texts block: every text the installer shows that does not come from the install
// definition, as a third block in the program's initialised data between the markers
// "INSTTXT1" and "INSTTXT2". The program is built with the English ones; setup86 build writes
// the product's own. Read in place, like the definition.
#pragma once

#include <cstdint>

#include "core/installer_text_list.h"
#include "util/counted_string.h"

struct InstallerTexts {
    CountedString<8> StartMarker;
#define TEXT_FIELD(field, name, capacity, room, values, english) CountedString<capacity> field;
    INSTALLER_TEXTS(TEXT_FIELD)
#undef TEXT_FIELD
    CountedString<8> EndMarker;
};

extern InstallerTexts Texts;

// What the start-up prints on a PC the installer cannot run on: the characters of these two
// texts, which end in "$" for DOS.
extern "C" const uint8_t* const NeedsProcessorLine;
extern "C" const uint8_t* const NeedsDosLine;

constexpr InstallerTexts EnglishTexts() {
    InstallerTexts texts{};
    texts.StartMarker = CountedString<8>("INSTTXT1");
#define TEXT_ENGLISH(field, name, capacity, room, values, english) \
    texts.field = CountedString<capacity>(english);
    INSTALLER_TEXTS(TEXT_ENGLISH)
#undef TEXT_ENGLISH
    texts.EndMarker = CountedString<8>("INSTTXT2");
    return texts;
}

// The texts by their place in the block, so that a call names one in a byte.
enum class TextId : uint8_t {
#define TEXT_ID(field, name, capacity, room, values, english) field,
    INSTALLER_TEXTS(TEXT_ID)
#undef TEXT_ID
    None  // no text: for a call that may show one
};

// FilledText (util/filled_text.h) for a text of the block; the forms below name its values.
Text FilledText(TextId id, const Text* first, const Text* second);

inline Text Filled(TextId id) {
    return FilledText(id, nullptr, nullptr);
}
inline Text Filled(TextId id, const Text& first) {
    return FilledText(id, &first, nullptr);
}
inline Text Filled(TextId id, const Text& first, const Text& second) {
    return FilledText(id, &first, &second);
}
