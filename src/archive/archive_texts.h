// The archive program's texts block: what it says about the files it unpacks, between the
// markers "ARCTEXT1" and "ARCTEXT2" in its initialised data. SFX.EXE is built with the English
// ones; setup86 build writes the product's language into the copy it packs.
#pragma once

#include <cstdint>

#include "archive/archive_text_list.h"
#include "util/counted_string.h"

namespace archive {

struct ArchiveTexts {
    CountedString<8> StartMarker;
#define ARCHIVE_TEXT_FIELD(field, name, capacity, english) CountedString<capacity> field;
    ARCHIVE_TEXTS(ARCHIVE_TEXT_FIELD)
#undef ARCHIVE_TEXT_FIELD
    // The capital that answers the replace question besides Y, which the installer types.
    uint8_t YesKey;
    CountedString<8> EndMarker;
};

extern ArchiveTexts Texts;

constexpr ArchiveTexts EnglishArchiveTexts() {
    ArchiveTexts texts{};
    texts.StartMarker = CountedString<8>("ARCTEXT1");
#define ARCHIVE_TEXT_ENGLISH(field, name, capacity, english) \
    texts.field = CountedString<capacity>(english);
    ARCHIVE_TEXTS(ARCHIVE_TEXT_ENGLISH)
#undef ARCHIVE_TEXT_ENGLISH
    texts.YesKey = 'Y';
    texts.EndMarker = CountedString<8>("ARCTEXT2");
    return texts;
}

}  // namespace archive
