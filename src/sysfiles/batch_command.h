// How COMMAND.COM reads a line of a batch file: its command, the command's first word, and the
// PATH lines among them.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// COMMAND.COM reads no more of a batch line.
constexpr int BatchLineLength = 127;

// Where the command of a line starts: after leading blanks and the @ that hides its echo.
int BatchCommandStart(const Text& line);
// The command of a line as COMMAND.COM reads it: in capitals, from BatchCommandStart on, and no
// further than BatchLineLength.
Text BatchCommand(const Text& line);
// The length of the command's first word: up to a blank or another character that ends a
// command's name.
int CommandWordLength(const Text& command);
// True when the count characters at text are word.
bool IsWord(const uint8_t* text, int count, const char* word);
// Where the value of a PATH line starts in its command, or -1 when the line sets no PATH: the
// PATH command ("PATH X", "PATH=X", "PATH;X") and "SET PATH=X".
int PathValueStart(const Text& command);
