#include "uninstall/install_record_reader.h"

#include "install/file_proof.h"
#include "install/load_from_source.h"
#include "platform/dos_files.h"
#include "platform/hook_stack.h"
#include "util/dos_call.h"

constinit InstallRecordState Record = {};

namespace {

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
// "END " and eight hexadecimal digits.
constexpr int EndLineLength = 12;

bool SpanIs(RecordSpan span, const char* text) {
    int i = 0;
    for (; i < span.length; ++i) {
        if (text[i] == 0 || Record.Bytes[span.at + i] != static_cast<uint8_t>(text[i])) {
            return false;
        }
    }
    return text[i] == 0;
}

// The CRC-32 the END line gives; false when the line is not "END " and eight capital
// hexadecimal digits.
bool EndCrc(uint16_t at, uint32_t& crc) {
    if (!SpanIs({at, 4}, "END ")) {
        return false;
    }
    crc = 0;
    for (int i = 4; i < EndLineLength; ++i) {
        const uint8_t ch = Record.Bytes[at + i];
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
        if (digit < 0) {
            return false;
        }
        crc = crc << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

// The record's bytes before its END line are whole: the END line ends the file, and its CRC-32
// is theirs. Their length, or -1.
int CheckedLength() {
    const int size = Record.Size;
    const int end = size - EndLineLength - 2;
    if (end < 0 || Record.Bytes[size - 2] != CarriageReturn || Record.Bytes[size - 1] != LineFeed ||
        (end > 0 && Record.Bytes[end - 1] != LineFeed)) {
        return -1;
    }
    uint32_t crc = 0;
    if (!EndCrc(static_cast<uint16_t>(end), crc)) {
        return -1;
    }
    ProofWork& work = platform::HookStackTenant(CopiedFileProofPlace);
    archive::MakeCrc32Table(work.table);
    return archive::UpdateCrc32(work.table, 0, Record.Bytes, static_cast<uint16_t>(end)) == crc
               ? end
               : -1;
}

// An entry's number, 1 to 50, and the blank behind it; 0 when the value starts with none.
int EntryNumber(RecordSpan& value) {
    int number = 0;
    int digits = 0;
    while (digits < value.length && digits < 3 && Record.Bytes[value.at + digits] >= '0' &&
           Record.Bytes[value.at + digits] <= '9') {
        number = number * 10 + Record.Bytes[value.at + digits] - '0';
        ++digits;
    }
    if (digits == 0 || Record.Bytes[value.at] == '0' || digits >= value.length ||
        Record.Bytes[value.at + digits] != ' ' || number > RecordEntries) {
        return 0;
    }
    value.at = static_cast<uint16_t>(value.at + digits + 1);
    value.length = static_cast<uint8_t>(value.length - digits - 1);
    return number;
}

// Where the lines read so far leave the reading.
struct ReadingState {
    bool idSeen;
    bool body;       // a DIR or SYSTEM line came: the installation's own lines are behind
    int8_t section;  // the section the lines go to; -1: none
};

bool SameSpans(RecordSpan a, RecordSpan b) {
    if (a.length != b.length) {
        return false;
    }
    for (int i = 0; i < a.length; ++i) {
        if (Record.Bytes[a.at + i] != Record.Bytes[b.at + i]) {
            return false;
        }
    }
    return true;
}

// Takes one line (keyword, blank, value) into the record; false when the installer writes no
// such line there. Each version of the product installed over the last adds its body of DIR
// and SYSTEM lines behind the newer one's: a SYSTEM line of a file seen before goes on with its
// section, and a directory is kept once.
bool TakeLine(RecordSpan keyword, RecordSpan value, const CountedString<30>& id,
              ReadingState& state) {
    RecordSection* section = state.section >= 0 ? &Record.Sections[state.section] : nullptr;
    if (SpanIs(keyword, "FILES") || SpanIs(keyword, "BUFFERS")) {
        // Raised values stay: another product may need them.
        return section != nullptr;
    }
    if (SpanIs(keyword, "PATH")) {
        // Every version puts the same target onto the PATH.
        if (section == nullptr || value.length == 0) {
            return false;
        }
        section->pathEntry = value;
        return true;
    }
    if (SpanIs(keyword, "CREATED")) {
        if (section == nullptr) {
            return false;
        }
        section->created = true;
        return true;
    }
    if (SpanIs(keyword, "ADDED")) {
        if (section == nullptr || Record.AddedCount == RecordAddedLines) {
            return false;
        }
        Record.AddedSection[Record.AddedCount] = static_cast<uint8_t>(state.section);
        Record.Added[Record.AddedCount++] = value;
        return true;
    }
    const bool system = SpanIs(keyword, "SYSTEM");
    if (system || SpanIs(keyword, "DIR")) {
        if (value.length == 0) {
            return false;
        }
        state.body = true;
        state.section = -1;
        if (!system) {
            for (int i = 0; i < Record.DirectoryCount; ++i) {
                if (SameSpans(Record.Directories[i], value)) {
                    return true;
                }
            }
            if (Record.DirectoryCount == RecordDirectories) {
                return false;
            }
            Record.Directories[Record.DirectoryCount++] = value;
            return true;
        }
        while (++state.section < Record.SectionCount &&
               !SameSpans(Record.Sections[state.section].path, value)) {
        }
        if (state.section == Record.SectionCount) {
            if (Record.SectionCount == RecordSections) {
                return false;
            }
            Record.Sections[Record.SectionCount++] = {value, {0, 0}, false};
        }
        return true;
    }
    // The installation's own lines come before its body.
    if (state.body) {
        return false;
    }
    if (SpanIs(keyword, "ID")) {
        state.idSeen = !state.idSeen && RecordText(value).Equals(id);
        return state.idSeen;
    }
    if (SpanIs(keyword, "TITLE")) {
        Record.Title = value;
        return true;
    }
    if (SpanIs(keyword, "TARGET")) {
        Record.Target = value;
        return value.length != 0;
    }
    if (SpanIs(keyword, "ENTRY")) {
        const int entry = EntryNumber(value);
        if (entry == 0 || value.length == 0 || Record.EntryDirectory[entry].length != 0) {
            return false;
        }
        Record.EntryDirectory[entry] = value;
        return true;
    }
    return false;
}

// Every line before the END line, each a keyword, a blank and its value ended by CR LF, the
// first one the record's own.
bool TakeLines(int length, const CountedString<30>& id) {
    ReadingState state = {false, false, -1};
    int at = 0;
    int number = 0;
    while (at < length) {
        int end = at;
        while (Record.Bytes[end] != CarriageReturn && Record.Bytes[end] != LineFeed) {
            ++end;
        }
        if (end + 1 >= length || Record.Bytes[end] != CarriageReturn ||
            Record.Bytes[end + 1] != LineFeed || end - at > RecordLineLength) {
            return false;
        }
        const RecordSpan line = {static_cast<uint16_t>(at), static_cast<uint8_t>(end - at)};
        if (number++ == 0) {
            if (!SpanIs(line, "SETUP86 RECORD 1")) {
                return false;
            }
        } else {
            int blank = 0;
            while (blank < line.length && Record.Bytes[at + blank] != ' ') {
                ++blank;
            }
            if (blank == line.length || !TakeLine({line.at, static_cast<uint8_t>(blank)},
                                                  {static_cast<uint16_t>(at + blank + 1),
                                                   static_cast<uint8_t>(line.length - blank - 1)},
                                                  id, state)) {
                return false;
            }
        }
        at = end + 2;
    }
    return state.idSeen && Record.Target.length != 0;
}

}  // namespace

Text RecordText(RecordSpan span) {
    Text text;
    text.Assign(Record.Bytes + span.at, span.length);
    return text;
}

RecordVerdict ReadInstallRecord(const Text& path, const CountedString<30>& id) {
    Record = {};
    uint16_t handle = 0;
    const platform::DosError error =
        platform::DosOpen(DosPath(path).text, platform::OpenRead, &handle);
    if (error == platform::DosFileNotFound || error == platform::DosPathNotFound) {
        return RecordVerdict::Missing;
    }
    CheckDos(error);
    // One byte more than it holds tells a record too long for it.
    uint16_t got = 0;
    do {
        const uint16_t room = static_cast<uint16_t>(RecordCapacity - Record.Size);
        CheckDos(
            platform::DosRead(handle, Record.Bytes + Record.Size, room < 512 ? room : 512, &got));
        Record.Size = static_cast<uint16_t>(Record.Size + got);
    } while (got != 0 && Record.Size < RecordCapacity);
    uint8_t more = 0;
    CheckDos(platform::DosRead(handle, &more, 1, &got));
    CheckDos(platform::DosClose(handle));
    if (got != 0) {
        return RecordVerdict::Damaged;
    }
    const int length = CheckedLength();
    return length >= 0 && TakeLines(length, id) ? RecordVerdict::Read : RecordVerdict::Damaged;
}
