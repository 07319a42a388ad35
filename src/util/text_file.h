// Text files as DOS programs read them: CR ends a line and a following LF is skipped, LF alone
// ends a line too (as other systems write them), Ctrl-Z ends the file, a line is read as at most
// 255 characters. Any failure of the file operations is a fatal I/O error.
#pragma once

#include <cstdint>

#include "util/counted_string.h"
#include "util/dos_call.h"

// The small members come first, within a byte's displacement of the record's address.
struct TextFile {
    uint16_t handle;
    uint16_t position;
    uint16_t filled;
    bool ended;  // Ctrl-Z or the end of the file was reached
    DosPath path;
    uint8_t buffer[512];
};

// Opens an existing file for reading; a failure is fatal. TryOpenTextFile reports it instead.
bool TryOpenTextFile(TextFile& file, const Text& name);
void OpenTextFile(TextFile& file, const Text& name);
// The next line, at most capacity characters of it kept; the rest of a longer line is skipped.
void ReadTextLine(TextFile& file, Text& line, int capacity = 255);
bool AtEndOfText(TextFile& file);
// A line read in two steps, so that a line longer than a text is not cut when it is copied:
// ReadLineHead gives its first 255 characters and tells whether more follow; then
// CopyLineRest writes the rest to a file as it is, or SkipLineRest drops it.
Text ReadLineHead(TextFile& file, bool* continues);
struct TextWriter;
// Copies the rest of the line; returns its last character (0 when there was none).
uint8_t CopyLineRest(TextFile& file, TextWriter& writer);
void SkipLineRest(TextFile& file);
// Back to the first line (the file is opened again).
void RewindTextFile(TextFile& file);
void CloseTextFile(TextFile& file);

// A text file written with CR LF line ends, through a buffer; any failure of the writes,
// a full disk included, is a fatal I/O error.
struct TextWriter {
    uint16_t handle;
    uint16_t used;
    uint8_t buffer[512];
};

// Creates (or truncates) the file named as DOS takes it; the DOS error, 0 on success.
uint16_t CreateTextWriter(TextWriter& writer, const char* name);
void WriteText(TextWriter& writer, const Text& text);
// A literal is written as it is, without a copy as a text.
void WriteText(TextWriter& writer, const char* text);
void WriteBytes(TextWriter& writer, const uint8_t* bytes, uint16_t count);
void EndLine(TextWriter& writer);
void WriteTextLine(TextWriter& writer, const Text& text);
void CloseTextWriter(TextWriter& writer);
