#include "sysfiles/system_lines.h"

#include "core/macros.h"
#include "toolkit/key_folding.h"
#include "util/text.h"

bool StartsWith(const Text& text, int at, const char* prefix) {
    for (int i = 0; prefix[i] != 0; ++i) {
        if (text.At(at + i) != static_cast<uint8_t>(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool StandsAt(const Text& text, int at, const Text& part, int count) {
    for (int i = 0; i < count; ++i) {
        if (text.At(at + i) != part.chars[i]) {
            return false;
        }
    }
    return true;
}

Text LineKey(const Text& line) {
    Text key = line;
    UpperText(key);
    StripBlanks(key);
    return key;
}

Text ExpandedLine(const SettingLines& lines, int i, bool trim) {
    Text line = lines.Line(i);
    ExpandMacros(line);
    if (trim) {
        TrimRight(line);
    }
    return line;
}

uint8_t MatchingLines(const SettingLines& lines, uint8_t list, const Text& line) {
    uint8_t bits = 0;
    for (int i = CountUsed(list); i >= 1; --i) {
        bits = static_cast<uint8_t>(bits << 1);
        if (LineKey(ExpandedLine(lines, i, false)).Equals(LineKey(line))) {
            bits |= 1;
        }
    }
    return bits;
}

uint8_t UsedLines(uint8_t list) {
    return static_cast<uint8_t>((1 << CountUsed(list)) - 1);
}

bool WriteLines(TextWriter& writer, const SettingLines& lines, uint8_t bits, bool trim) {
    for (int i = 1; i <= 8; ++i) {
        if ((bits >> (i - 1)) & 1) {
            WriteTextLine(writer, ExpandedLine(lines, i, trim));
        }
    }
    return bits != 0;
}

void EndCopiedLine(TextFile& file, TextWriter& writer, bool continues) {
    if (continues) {
        CopyLineRest(file, writer);
    }
    EndLine(writer);
}
