#include "core/installer_texts.h"

constinit InstallerTexts Texts = EnglishTexts();

[[gnu::used]] constinit const uint8_t* const NeedsProcessorLine = Texts.NeedsProcessor.chars;
[[gnu::used]] constinit const uint8_t* const NeedsDosLine = Texts.NeedsDos.chars;

Text FilledText(const uint8_t* counted, uint8_t capacity, const Text* first, const Text* second) {
    Text result;
    const uint8_t length = counted[0] <= capacity ? counted[0] : capacity;
    for (int i = 1; i <= length; ++i) {
        const uint8_t ch = counted[i];
        if (ch == 1 && first != nullptr) {
            result.Append(*first);
        } else if (ch == 2 && second != nullptr) {
            result.Append(*second);
        } else {
            result.Append(ch);
        }
    }
    return result;
}
