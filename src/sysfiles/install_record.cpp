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

void Put(const char* keyword, const Text& value, const char* more = nullptr) {
    RecordWriting& writing = Writing();
    const Text line = RecordLine(keyword, value, more);
    writing.crc = LineCrc(writing.table, writing.crc, line);
    WriteTextLine(writing.writer, line);
}

// A line of the section under way, behind its SYSTEM line, which comes with its first line.
void PutInSection(const SystemFileNotes& notes, const char* keyword, const Text& value,
                  const char* more = nullptr) {
    RecordWriting& writing = Writing();
    if (writing.heading) {
        Put("SYSTEM ", notes.path);
        writing.heading = false;
    }
    Put(keyword, value, more);
}

void PutSetting(const SystemFileNotes& notes, const char* keyword, const CountedString<7>& was,
                const CountedString<5>& minimum) {
    if (!was.IsEmpty()) {
        Text value = minimum;
        StripBlanks(value);
        value.InsertAt(0, ' ');
        // The value as it stood first.
        for (int i = was.Length(); i-- > 0;) {
            value.InsertAt(0, was.chars[i]);
        }
        PutInSection(notes, keyword, value);
    }
}

bool Rewritten(const SystemFileNotes& notes, const Text& line, bool& of) {
    return notes.valid && OfSection(line, notes.path, of);
}

// The earlier record's lines that stand in the new one: its directories (dirs), or the sections
// of the files that this installation did not rewrite (their lines are still there), or for
// notes what the earlier record says of that file but its added lines: a setting raised, the
// PATH extended, which the update had no cause to do again.
void PutEarlier(const SystemFileNotes* notes, bool dirs = false) {
    const RecordNotes& all = Notes();
    Text line;
    bool config = false;
    bool autoexec = false;
    bool own = false;
    for (int at = 0; NextEarlierLine(at, line);) {
        const bool rewritten =
            Rewritten(all.config, line, config) || Rewritten(all.autoexec, line, autoexec);
        if (notes == nullptr ? !rewritten && StartsWith(line, 0, "DIR ") == dirs
                             : OfSection(line, notes->path, own) &&
                                   !StartsWith(line, 0, "SYSTEM ") &&
                                   !StartsWith(line, 0, "ADDED ")) {
            if (notes == nullptr) {
                Put(nullptr, line);
            } else {
                PutInSection(*notes, nullptr, line);
            }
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
    PutSetting(notes, "FILES ", notes.files, Definition.FilesMinimum);
    PutSetting(notes, "BUFFERS ", notes.buffers, Definition.BuffersMinimum);
    const Text& dir = CoreState.TargetDirectory;
    if (notes.extended) {
        PutInSection(notes, "PATH ", dir);
    }
    if (notes.extra) {
        if (autoexec) {
            PutInSection(notes, "ADDED Path=", dir);
        } else {
            PutInSection(notes, "ADDED [COMMON]", Text());
        }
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
