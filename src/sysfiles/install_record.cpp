#include "sysfiles/install_record.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/target_directory.h"
#include "install/run_state.h"
#include "sysfiles/earlier_record.h"
#include "sysfiles/file_replace.h"
#include "sysfiles/record_notes.h"
#include "sysfiles/system_file.h"
#include "sysfiles/system_lines.h"
#include "util/dos_call.h"
#include "util/number_text.h"
#include "util/path.h"
#include "util/text.h"

namespace {

RecordWriting& Writing() {
    return platform::HookStackTenant(RecordWritingPlace);
}

void Put(const char* keyword, const Text& value) {
    RecordWriting& writing = Writing();
    const Text line = RecordLine(keyword, value);
    writing.crc = LineCrc(writing.table, writing.crc, line);
    WriteTextLine(writing.writer, line);
}

// The earlier record's body, every line behind its header and ENTRY lines up to its END line,
// as it stands: its lines stay where this installation did not take them out, and what the
// uninstaller takes off is every version's.
void PutEarlierBody() {
    bool body = false;
    Text line;
    for (bool open = OpenEarlierRecord(); open && NextEarlierLine(line);) {
        body = body || StartsWith(line, 0, "DIR ") || StartsWith(line, 0, "SYSTEM ");
        if (body && !StartsWith(line, 0, "END ")) {
            Put("", line);
        }
    }
}

// The section of a file whose update was made: what it put there of the product, when it put
// anything.
void PutSection(const SystemFileNotes& notes, const SettingLines& lines, bool autoexec) {
    if (!notes.valid || !(notes.extended || notes.extra || notes.added != 0)) {
        return;
    }
    Put("SYSTEM ", notes.path);
    // A file the installation made goes again when the product's lines were all it held.
    if (notes.created) {
        Put("CREATED ", notes.path);
    }
    const Text& dir = CoreState.TargetDirectory;
    if (notes.extended) {
        Put("PATH ", dir);
    }
    if (notes.extra) {
        Put(autoexec ? "ADDED Path=" : "ADDED [COMMON]", autoexec ? dir : Text());
    }
    for (int i = 1; i <= 8; ++i) {
        if ((notes.added >> (i - 1)) & 1) {
            Put("ADDED ", ExpandedLine(lines, i, autoexec));
        }
    }
}

}  // namespace

void WriteInstallRecord() {
    if (!RecordWanted()) {
        return;
    }
    RecordWriting& writing = Writing();
    const Text path = RecordPath();
    // Beside the record until it is whole: a failure leaves the earlier one.
    if (CreateReplacement(path, writing.writer) != platform::DosOk) {
        ReportSystemFile(TextId::CannotCreate, path);
        return;
    }
    archive::MakeCrc32Table(writing.table);
    writing.crc = 0;
    Put("SETUP86 RECORD 1", Text());
    // The id and the title as the product file gives them: the uninstaller compares the id
    // as it stands in its own block.
    Put("ID ", Layout.ProductId);
    Put("TITLE ", Definition.ProductTitle);
    Text value;
    Put("TARGET ", CoreState.TargetDirectory);
    for (int n = 1; n <= RunState.UsedEntryCount; ++n) {
        if (EntryInstalled(n)) {
            value = IntToText(n, 1);
            value.Append(' ');
            value.Append(EntryDirectory(n));
            Put("ENTRY ", value);
        }
    }
    // Those made now that stand: the last ones of each entry's path, the shallowest first.
    for (int n = 0; n <= RunState.UsedEntryCount; ++n) {
        for (int k = CoreState.DirectoriesMade[n]; k-- > 0;) {
            value = EntryDirectory(n);
            for (int i = 0; i < k; ++i) {
                value.Truncate(value.FindLast('\\'));
            }
            if (DirectoryExists(value)) {
                Put("DIR ", value);
            }
        }
    }
    const RecordNotes& notes = Notes();
    PutSection(notes.config, Definition.ConfigLines, false);
    PutSection(notes.autoexec, Definition.AutoexecLines, true);
    PutEarlierBody();
    WriteTextLine(writing.writer, EndLine(writing.crc));
    CloseReplacement(writing.writer);
    static_cast<void>(platform::DosDelete(DosPath(path).text));
    PutInPlace(path, false, true);
}
