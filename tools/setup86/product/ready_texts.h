// The ready sets of the installer's, the archive program's and the uninstaller's texts that
// `[texts] language` takes: German, French, Spanish, Italian and Dutch, written as an author
// writes texts (UTF-8, values as {file}, {disk}, ..., a status line's blinking label in
// {blink}..{/blink}). English is the built-in set.
#pragma once

#include <string>
#include <vector>

struct ReadyText {
    const char* name;
    const char* text;
};

struct ReadySet {
    const char* language;          // the code a product file gives: "de"
    const char* englishName;       // "German"
    std::vector<ReadyText> texts;  // every text, by name
};

const std::vector<ReadySet>& ReadySets();
