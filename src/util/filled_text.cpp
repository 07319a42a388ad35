#include "util/filled_text.h"

Text FilledText(const uint8_t* counted, uint8_t capacity, const Text* first, const Text* second) {
    Text result;
    const uint8_t length = counted[0] <= capacity ? counted[0] : capacity;
    for (int i = 1; i <= length; ++i) {
        const uint8_t ch = counted[i];
        if (ch == TextFirstValue && first != nullptr) {
            result.Append(*first);
        } else if (ch == TextSecondValue && second != nullptr) {
            result.Append(*second);
        } else {
            result.Append(ch);
        }
    }
    return result;
}
