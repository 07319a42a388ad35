// How the system-file updates look at a line: its words in capitals, and the definition's lines
// it matches.
#pragma once

#include <cstdint>

#include "core/install_definition.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// True when prefix stands in text from index at on.
bool StartsWith(const Text& text, int at, const char* prefix);
// True when the first count characters of part (count at most its length) stand in text from
// index at on.
bool StandsAt(const Text& text, int at, const Text& part, int count);
// The line in capitals without its blanks: two lines are the same when their keys are.
Text LineKey(const Text& line);
// Line i (1 to 8) of the list expanded, with its trailing blanks removed when trim is set.
Text ExpandedLine(const SettingLines& lines, int i, bool trim);
// The definition's used lines (1 to the used-line count) that are the same as line, one bit
// each (line 1 is bit 0).
uint8_t MatchingLines(const SettingLines& lines, uint8_t list, const Text& line);
// Every used line of the list, one bit each.
uint8_t UsedLines(uint8_t list);
// Writes the lines of the bits set, each expanded (and with its trailing blanks removed when
// trim is set); false when there were none.
bool WriteLines(TextWriter& writer, const SettingLines& lines, uint8_t bits, bool trim);
// Writes the rest of a line that ReadLineHead gave in part, and the line end.
void EndCopiedLine(TextFile& file, TextWriter& writer, bool continues);
