// Text files as DOS programs read them: CR ends a line and a following LF is skipped, Ctrl-Z
// ends the file, a line is read as at most 255 characters. Any failure of the file operations
// is a fatal I/O error.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

struct TextFile {
    char path[80];
    uint16_t handle;
    uint8_t buffer[512];
    uint16_t position;
    uint16_t filled;
    bool ended;  // Ctrl-Z or the end of the file was reached
};

// Opens an existing file for reading; a failure is fatal.
void OpenTextFile(TextFile& file, const Text& name);
// The next line, at most capacity characters of it kept; the rest of a longer line is skipped.
Text ReadTextLine(TextFile& file, int capacity = 255);
bool AtEndOfText(TextFile& file);
// Back to the first line (the file is opened again).
void RewindTextFile(TextFile& file);
void CloseTextFile(TextFile& file);
