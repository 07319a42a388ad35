#include "sysfiles/earlier_record.h"

#include "core/install_definition.h"
#include "sysfiles/system_lines.h"

void ReadEarlierRecord() {
    RecordNotes& notes = Notes();
    notes.config.valid = notes.autoexec.valid = false;
    RecordState.EarlierUsed = 0;
    RecordReading& reading = platform::HookStackTenant(RecordReadingPlace);
    if (!RecordWanted() || !TryOpenTextFile(reading.file, RecordPath())) {
        return;
    }
    archive::MakeCrc32Table(reading.table);
    uint32_t crc = 0;
    bool ours = false;
    int used = 0;
    while (!AtEndOfText(reading.file)) {
        Text line;
        ReadTextLine(reading.file, line);
        if (line.Equals(EndLine(crc))) {
            if (ours && AtEndOfText(reading.file)) {
                RecordState.EarlierUsed = static_cast<uint16_t>(used);
            }
            break;
        }
        crc = LineCrc(reading.table, crc, line);
        if (StartsWith(line, 0, "ID ")) {
            line.DeleteAt(0, 3);
            ours = line.Equals(ProductIdText());
        }
        // The directories made and the sections come last; a record whose lines of them do not
        // fit is taken for none.
        if (used != 0 || StartsWith(line, 0, "DIR ") || StartsWith(line, 0, "SYSTEM ")) {
            const int bytes = 1 + line.Length();
            ours = ours && used + bytes <= static_cast<int>(sizeof notes.earlier);
            if (!ours) {
                break;
            }
            // As a text lies in memory: its count, then its characters.
            __builtin_memcpy(notes.earlier + used, &line, bytes);
            used += bytes;
        }
    }
    CloseTextFile(reading.file);
}

bool NextEarlierLine(int& at, Text& line) {
    const RecordNotes& notes = Notes();
    if (at >= RecordState.EarlierUsed) {
        return false;
    }
    line.Assign(notes.earlier + at + 1, notes.earlier[at]);
    at += 1 + notes.earlier[at];
    return true;
}

bool AddedEarlier(const SystemFileNotes& notes, const Text& line) {
    const Text key = LineKey(line);
    Text earlier;
    bool of = false;
    for (int at = 0; NextEarlierLine(at, earlier);) {
        if (StartsWith(earlier, 0, "SYSTEM ")) {
            of = SectionOf(earlier, notes);
        } else if (of && StartsWith(earlier, 0, "ADDED ")) {
            earlier.DeleteAt(0, 6);
            if (LineKey(earlier).Equals(key)) {
                return true;
            }
        }
    }
    return false;
}

bool DroppedAsEarlier(SystemFileNotes& notes, const SettingLines& lines, uint8_t list,
                      const Text& line, bool special, uint8_t& held) {
    if (!AddedEarlier(notes, line)) {
        return false;
    }
    const uint8_t ours = MatchingLines(lines, list, line);
    held |= ours;
    notes.added |= ours;
    notes.extra = notes.extra || special;
    return ours == 0 && !special;
}
