// What the record of an installation (UNINSTAL.REC in the target directory) is made from: the
// system-file updates' notes of what they leave of the product, their places in the console
// hook's stack, and the lines as the record holds them: a keyword, a blank and the value, CR LF,
// and last "END" with the CRC-32 of every byte before it (docs/formats.md).
#pragma once

#include <cstdint>

#include "archive/crc32.h"
#include "install/file_proof.h"
#include "install/load_from_source.h"
#include "platform/hook_stack.h"
#include "sysfiles/autoexec_update.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// What an update of a system file leaves of the product there, noted as it copies the lines.
struct SystemFileNotes {
    bool valid;     // the notes stand for the file: its update was made
    bool extra;     // the [COMMON] line (CONFIG.SYS) or the Path= line (AUTOEXEC.BAT) is ours
    bool extended;  // the target was put onto a PATH line
    bool created;   // there was no file: the update made it
    uint8_t added;  // the definition's lines that are the product's there, one bit each
    Text path;
};

// The notes of both updates, alive from their start to the writing of the record.
struct RecordNotes {
    SystemFileNotes config;
    SystemFileNotes autoexec;
};

struct RecordStateRecord {
    bool EarlierCounts = false;  // the target's record is whole and of this product's id
};
extern constinit RecordStateRecord RecordState;

// The new record written with its CRC-32; the earlier one read a line at a time beside it, as
// beside the system files the updates copy.
struct RecordWriting {
    archive::Crc32Table table;
    TextWriter writer;
    uint32_t crc;
};
constexpr platform::HookStackPlace<RecordWriting> RecordWritingPlace = {0};
constexpr platform::HookStackPlace<RecordNotes> RecordNotesPlace = {
    platform::PlaceBehind(RecordWritingPlace, AutoexecUpdatePlace, SystemFileUpdatePlace)};
// Behind the proof's work too, whose table takes the earlier record's CRC-32.
constexpr platform::HookStackPlace<TextFile> EarlierRecordPlace = {
    platform::PlaceBehind(RecordNotesPlace, CopiedFileProofPlace)};

inline RecordNotes& Notes() {
    return platform::HookStackTenant(RecordNotesPlace);
}

// An update's notes start empty at each writing of the new text, a trial's too; they stand for
// the file once an update is made.
void StartNotes(SystemFileNotes& notes, const SystemFileUpdate& update);

// True when the installation keeps a record: the layout block names the uninstaller's entry.
bool RecordWanted();
// The record's path in the target directory.
Text RecordPath();
// A line of the record: the keyword (with its blank) and the value.
Text RecordLine(const char* keyword, const Text& value);
// The CRC-32 carried on over the line and its CR LF.
uint32_t LineCrc(const archive::Crc32Table& table, uint32_t crc, const Text& line);
// "END" and the CRC-32 in 8 capital hexadecimal digits.
Text EndLine(uint32_t crc);
