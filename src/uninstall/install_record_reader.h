// The record an installation leaves in its target (UNINSTAL.REC), read strictly: a record that
// is damaged in any way is refused whole, so that nothing is taken off by a guess.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// A value of the record: where it stands in the record's bytes and how long it is.
struct RecordSpan {
    uint16_t at;
    uint8_t length;
};

// A system file the installation changed, with the PATH entry it put there (length 0: none)
// and whether the installation made it; its added lines are the record's, each with its
// section's number.
struct RecordSection {
    RecordSpan path;
    RecordSpan pathEntry;
    bool created;
};

constexpr int RecordCapacity = 10240;
constexpr int RecordLineLength = 127;
constexpr int RecordEntries = 50;
constexpr int RecordDirectories = 64;
constexpr int RecordSections = 4;
constexpr int RecordAddedLines = 64;

struct InstallRecordState {
    RecordSpan Title;
    RecordSpan Target;
    RecordSpan EntryDirectory[RecordEntries + 1];  // by entry number; length 0: not installed
    RecordSpan Directories[RecordDirectories];     // each once, each version's in the order made
    RecordSection Sections[RecordSections];
    RecordSpan Added[RecordAddedLines];
    uint8_t AddedSection[RecordAddedLines];  // the section of each added line
    uint8_t DirectoryCount;
    uint8_t SectionCount;
    uint8_t AddedCount;
    uint16_t Size;
    uint8_t Bytes[RecordCapacity];
};
extern constinit InstallRecordState Record;

enum class RecordVerdict : uint8_t {
    Read,
    Missing,  // there is no record at path
    Damaged,  // its END check fails, or a line is not one the installer writes, or it is of
              // another product
};

// Reads the record at path, which must be of the product id. A failure of DOS other than a
// missing file is fatal.
RecordVerdict ReadInstallRecord(const Text& path, const CountedString<30>& id);
Text RecordText(RecordSpan span);
