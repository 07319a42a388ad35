#include "core/installer_texts.h"

#include <cstddef>

constinit InstallerTexts Texts = EnglishTexts();

[[gnu::used]] constinit const uint8_t* const NeedsProcessorLine = Texts.NeedsProcessor.chars;
[[gnu::used]] constinit const uint8_t* const NeedsDosLine = Texts.NeedsDos.chars;

namespace {

// Where each text's field lies in the block, and the end marker's: a field holds up to the next.
constexpr uint16_t Offsets[] = {
#define TEXT_PLACE(field, name, capacity, room, values, english) offsetof(InstallerTexts, field),
    INSTALLER_TEXTS(TEXT_PLACE)
#undef TEXT_PLACE
        offsetof(InstallerTexts, EndMarker)};

}  // namespace

Text FilledText(TextId id, const Text* first, const Text* second) {
    const uint16_t* offset = Offsets + static_cast<uint8_t>(id);
    return FilledText(reinterpret_cast<const uint8_t*>(&Texts) + offset[0],
                      static_cast<uint8_t>(offset[1] - offset[0] - 1), first, second);
}
