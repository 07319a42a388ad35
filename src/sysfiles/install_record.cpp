#include "sysfiles/install_record.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/target_directory.h"
#include "install/run_state.h"
#include "sysfiles/earlier_record.h"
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
    Text line;
    line.Append(keyword);
    line.Append(value);
    writing.crc = LineCrc(writing.table, writing.crc, line);
    WriteTextLine(writing.writer, line);
}

// A line of the section under way, behind its SYSTEM line, which comes with its first line.
void PutInSection(const SystemFileNotes& notes, const char* keyword, const Text& value) {
    RecordWriting& writing = Writing();
    if (writing.heading) {
        writing.heading = false;
        Put("SYSTEM ", notes.path);
    }
    Put(keyword, value);
}

// The earlier record's lines that stand in the new one. Without notes: its directories (dirs),
// or the sections of the files that this installation did not rewrite, whose lines are still
// there. With notes: what the earlier record says of their file but its added lines, a setting
// raised or the PATH extended, which the update had no cause to do again.
void PutEarlier(const SystemFileNotes* notes, bool dirs = false) {
    const RecordNotes& all = Notes();
    Text line;
    const SystemFileNotes* of = nullptr;
    for (int at = 0; NextEarlierLine(at, line);) {
        const bool system = StartsWith(line, 0, "SYSTEM ");
        if (system) {
            of = all.config.valid && SectionOf(line, all.config)       ? &all.config
                 : all.autoexec.valid && SectionOf(line, all.autoexec) ? &all.autoexec
                                                                       : nullptr;
        }
        if (notes == nullptr) {
            if (of == nullptr && StartsWith(line, 0, "DIR ") == dirs) {
                Put("", line);
            }
        } else if (of == notes && !system && !StartsWith(line, 0, "ADDED ")) {
            PutInSection(*notes, "", line);
        }
    }
}

// The section of a file whose update was made or had nothing to offer: what its lines hold of
// the product.
void PutSection(const SystemFileNotes& notes, const SettingLines& lines, bool autoexec) {
    if (!notes.valid) {
        return;
    }
    Writing().heading = true;
    PutEarlier(&notes);
    if (!notes.files.IsEmpty()) {
        PutInSection(notes, "FILES ", notes.files);
    }
    if (!notes.buffers.IsEmpty()) {
        PutInSection(notes, "BUFFERS ", notes.buffers);
    }
    const Text& dir = CoreState.TargetDirectory;
    if (notes.extended) {
        PutInSection(notes, "PATH ", dir);
    }
    if (notes.extra) {
        PutInSection(notes, autoexec ? "ADDED Path=" : "ADDED [COMMON]", autoexec ? dir : Text());
    }
    for (int i = 1; i <= 8; ++i) {
        if ((notes.added >> (i - 1)) & 1) {
            PutInSection(notes, "ADDED ", ExpandedLine(lines, i, autoexec));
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
    if (CreateTextWriter(writing.writer, DosPath(path).text) != platform::DosOk) {
        ReportSystemFile(TextId::CannotCreate, path);
        return;
    }
    archive::MakeCrc32Table(writing.table);
    writing.crc = 0;
    writing.heading = false;
    Put("SETUP86 RECORD 1", Text());
    Put("ID ", ProductIdText());
    Text value = Definition.ProductTitle;
    TrimRight(value);
    Put("TITLE ", value);
    Put("TARGET ", CoreState.TargetDirectory);
    for (int n = 1; n <= RunState.UsedEntryCount; ++n) {
        if (EntryInstalled(n)) {
            value = IntToText(n, 1);
            value.Append(' ');
            value.Append(EntryDirectory(n));
            Put("ENTRY ", value);
        }
    }
    // Those the earlier versions made, then those made now that stand: the last ones of each
    // entry's path, the shallowest first.
    PutEarlier(nullptr, true);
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
    PutEarlier(nullptr);
    const RecordNotes& notes = Notes();
    PutSection(notes.config, Definition.ConfigLines, false);
    PutSection(notes.autoexec, Definition.AutoexecLines, true);
    WriteTextLine(writing.writer, EndLine(writing.crc));
    CloseTextWriter(writing.writer);
}
