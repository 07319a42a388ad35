#include "sysfiles/batch_command.h"

#include "sysfiles/system_lines.h"
#include "toolkit/key_folding.h"
#include "util/text.h"

namespace {

bool EndsWord(uint8_t ch) {
    return ch == 0 || ch == Blank || ch == '=' || ch == ';' || ch == '/';
}

}  // namespace

int BatchCommandStart(const Text& line) {
    int at = 0;
    while (line.At(at) == Blank) {
        ++at;
    }
    if (line.At(at) == '@') {
        ++at;
        while (line.At(at) == Blank) {
            ++at;
        }
    }
    return at;
}

Text BatchCommand(const Text& line) {
    const int start = BatchCommandStart(line);
    Text command = SubText(line, start, BatchLineLength - start);
    UpperText(command);
    return command;
}

bool IsWord(const uint8_t* text, int count, const char* word) {
    for (int i = 0; i < count; ++i) {
        if (text[i] != static_cast<uint8_t>(word[i])) {
            return false;
        }
    }
    return word[count] == 0;
}

int CommandWordLength(const Text& command) {
    int end = 0;
    while (!EndsWord(command.At(end))) {
        ++end;
    }
    return end;
}

int PathValueStart(const Text& command) {
    int at = CommandWordLength(command);
    if (IsWord(command.chars, at, "SET")) {
        while (command.At(at) == Blank) {
            ++at;
        }
        return StartsWith(command, at, "PATH=") ? at + 5 : -1;
    }
    if (!IsWord(command.chars, at, "PATH")) {
        return -1;
    }
    while (command.At(at) == Blank || command.At(at) == '=' || command.At(at) == ';') {
        ++at;
    }
    return at;
}
