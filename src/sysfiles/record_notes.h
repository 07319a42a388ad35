// What the record of an installation (UNINSTAL.REC in the target directory) is made from: the
// system-file updates' notes of what they leave of the product, the earlier record's sections,
// the places of both in the console hook's stack, and the lines as the record holds them: a
// keyword, a blank and the value, CR LF, and last "END" with the CRC-32 of every byte before it
// (docs/formats.md).
#pragma once

#include <cstdint>

#include "archive/crc32.h"
#include "platform/hook_stack.h"
#include "sysfiles/autoexec_update.h"
#include "util/counted_string.h"
#include "util/text_file.h"

// What an update of a system file leaves of the product there, noted as it copies the lines.
struct SystemFileNotes {
    bool valid;     // the notes stand for the file: its update was made or had nothing to offer
    bool extra;     // the [COMMON] line (CONFIG.SYS) or the Path= line (AUTOEXEC.BAT) is ours
    bool extended;  // the target was put onto a PATH line
    uint8_t added;  // the definition's lines that are the product's there, one bit each
    Text path;
    // FILES= and BUFFERS= raised: the value as it stood ("-" for a line added) and the new one;
    // empty: not raised.
    CountedString<12> files;
    CountedString<12> buffers;
};

// The notes of both updates and the earlier record's sections of the system files (its lines
// from the first SYSTEM line on, each a count byte and its characters); alive from the reading
// of the earlier record to the writing of the new one, behind everything used meanwhile.
struct RecordNotes {
    SystemFileNotes config;
    SystemFileNotes autoexec;
    uint8_t earlier[1400];
};

struct RecordStateRecord {
    uint16_t EarlierUsed = 0;  // the bytes of RecordNotes::earlier in use; 0: no earlier record
};
extern constinit RecordStateRecord RecordState;

// The earlier record read and its CRC-32 taken; the new one written with its CRC-32.
struct RecordReading {
    archive::Crc32Table table;
    TextFile file;
};
struct RecordWriting {
    archive::Crc32Table table;
    TextWriter writer;
    uint32_t crc;
    bool heading;  // the SYSTEM line of the section under way is still to come
};
constexpr platform::HookStackPlace<RecordReading> RecordReadingPlace = {0};
constexpr platform::HookStackPlace<RecordWriting> RecordWritingPlace = {0};
constexpr platform::HookStackPlace<RecordNotes> RecordNotesPlace = {platform::PlaceBehind(
    RecordReadingPlace, RecordWritingPlace, AutoexecUpdatePlace, SystemFileUpdatePlace)};

inline RecordNotes& Notes() {
    return platform::HookStackTenant(RecordNotesPlace);
}

// An update's notes start empty at each writing of the new text; at its end they stand for the
// file unless a trial offers the update, whose answer then decides. Gives made back.
void StartNotes(SystemFileNotes& notes);
bool EndNotes(SystemFileNotes& notes, const SystemFileUpdate& update, bool made);

// True when the installation keeps a record: the layout block names the uninstaller's entry.
bool RecordWanted();
// The record's path in the target directory.
Text RecordPath();
// The layout block's id without its trailing blanks.
Text ProductIdText();
// True when line is the SYSTEM line of the file that notes are of.
bool SectionOf(const Text& line, const SystemFileNotes& notes);
// The CRC-32 carried on over the line and its CR LF.
uint32_t LineCrc(const archive::Crc32Table& table, uint32_t crc, const Text& line);
// "END" and the CRC-32 in 8 capital hexadecimal digits.
Text EndLine(uint32_t crc);
