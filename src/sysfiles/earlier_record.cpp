#include "sysfiles/earlier_record.h"

#include "install/load_from_source.h"
#include "sysfiles/system_lines.h"

void CheckEarlierRecord() {
    RecordState.EarlierCounts = RecordWanted();
    archive::Crc32Table& table = platform::HookStackTenant(CopiedFileProofPlace).table;
    archive::MakeCrc32Table(table);
    const Text id = RecordLine("ID ", Layout.ProductId);
    bool ours = false;
    bool counts = false;
    uint32_t crc = 0;
    Text line;
    for (bool open = OpenEarlierRecord(); open && NextEarlierLine(line);) {
        // Read through: only the last line may end the record.
        counts = ours && line.Equals(EndLine(crc));
        crc = LineCrc(table, crc, line);
        ours = ours || line.Equals(id);
    }
    RecordState.EarlierCounts = counts;
    RecordNotes& notes = Notes();
    notes.config.valid = notes.autoexec.valid = false;
}

bool OpenEarlierRecord() {
    return RecordState.EarlierCounts &&
           TryOpenTextFile(platform::HookStackTenant(EarlierRecordPlace), RecordPath());
}

bool NextEarlierLine(Text& line) {
    TextFile& file = platform::HookStackTenant(EarlierRecordPlace);
    if (AtEndOfText(file)) {
        CloseTextFile(file);
        return false;
    }
    ReadTextLine(file, line);
    return true;
}

bool AddedEarlier(const SystemFileNotes& notes, const Text& line) {
    // Keys of the record's lines have their keyword in front.
    const Text section = LineKey(RecordLine("SYSTEM ", notes.path));
    const Text added = LineKey(RecordLine("ADDED ", line));
    bool of = false;
    bool found = false;
    Text earlier;
    for (bool open = OpenEarlierRecord(); open && NextEarlierLine(earlier);) {
        const Text key = LineKey(earlier);
        if (StartsWith(key, 0, "SYSTEM")) {
            of = key.Equals(section);
        }
        // Read through, so that the record is closed.
        found = found || (of && key.Equals(added));
    }
    return found;
}
