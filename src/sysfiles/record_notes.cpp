#include "sysfiles/record_notes.h"

#include "core/install_layout.h"
#include "core/installer_state.h"
#include "sysfiles/system_lines.h"
#include "util/text.h"

constinit RecordStateRecord RecordState;

void StartNotes(SystemFileNotes& notes) {
    notes.extra = notes.extended = false;
    notes.added = 0;
    notes.files.Clear();
    notes.buffers.Clear();
}

bool EndNotes(SystemFileNotes& notes, const SystemFileUpdate& update, bool made) {
    notes.valid = !(update.trial && made);
    return made;
}

bool RecordWanted() {
    return Layout.DisketteCount != 0 && Layout.UninstallEntry != 0;
}

Text RecordPath() {
    Text path = CoreState.TargetDirectory;
    path.Append("\\UNINSTAL.REC");
    return path;
}

Text ProductIdText() {
    Text id = Layout.ProductId;
    TrimRight(id);
    return id;
}

bool SectionOf(const Text& line, const SystemFileNotes& notes) {
    return line.Length() == 7 + notes.path.Length() && StartsWith(line, 0, "SYSTEM ") &&
           StandsAt(line, 7, notes.path, notes.path.Length());
}

uint32_t LineCrc(const archive::Crc32Table& table, uint32_t crc, const Text& line) {
    crc = archive::UpdateCrc32(table, crc, line.chars, static_cast<uint16_t>(line.Length()));
    return archive::UpdateCrc32(table, crc, reinterpret_cast<const uint8_t*>("\r\n"), 2);
}

Text EndLine(uint32_t crc) {
    Text line;
    line.Append("END ");
    for (int shift = 28; shift >= 0; shift -= 4) {
        const uint8_t digit = (crc >> shift) & 15;
        line.Append(static_cast<uint8_t>(digit < 10 ? '0' + digit : 'A' - 10 + digit));
    }
    return line;
}
