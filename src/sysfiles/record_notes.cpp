#include "sysfiles/record_notes.h"

#include "core/install_layout.h"
#include "core/installer_state.h"
#include "sysfiles/system_lines.h"
#include "util/text.h"

constinit RecordStateRecord RecordState;

void StartNotes(SystemFileNotes& notes, const SystemFileUpdate& update) {
    notes.valid = notes.extra = notes.extended = false;
    notes.created = !update.existing;
    notes.added = 0;
}

bool RecordWanted() {
    return Layout.DisketteCount != 0 && Layout.UninstallEntry != 0;
}

Text RecordPath() {
    Text path = CoreState.TargetDirectory;
    path.Append("\\UNINSTAL.REC");
    return path;
}


Text RecordLine(const char* keyword, const Text& value) {
    Text line;
    line.Append(keyword);
    line.Append(value);
    return line;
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
