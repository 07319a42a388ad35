#include "uninstall/line_removal.h"

#include "platform/dos_files.h"
#include "platform/hook_stack.h"
#include "sysfiles/batch_command.h"
#include "sysfiles/file_replace.h"
#include "sysfiles/system_file.h"
#include "sysfiles/system_lines.h"
#include "toolkit/key_folding.h"
#include "util/dos_call.h"
#include "util/text.h"

namespace {

constexpr uint8_t Separator = ';';

bool IsAdded(const RecordSection& section, const Text& key) {
    for (int i = 0; i < Record.AddedCount; ++i) {
        if (&Record.Sections[Record.AddedSection[i]] == &section &&
            LineKey(RecordText(Record.Added[i])).Equals(key)) {
            return true;
        }
    }
    return false;
}

// The PATH entry from start to end of line, in capitals, without its outer blanks and without
// a backslash at its end (the directory is the same with it or without).
Text EntryAt(const Text& line, int start, int end) {
    Text entry = SubText(line, start, end - start);
    UpperText(entry);
    TrimLeft(entry);
    TrimRight(entry);
    if (entry.Length() > 3 && entry.Last() == '\\') {
        entry.Truncate(entry.Length() - 1);
    }
    return entry;
}

// Takes dir out of the PATH that the line sets, with the separator before it (after it, when it
// is the first entry); true when it was there.
bool RemovePathEntry(Text& line, const Text& dir) {
    const Text command = BatchCommand(line);
    const int value = PathValueStart(command);
    if (value < 0) {
        return false;
    }
    const int first = BatchCommandStart(line) + value;
    bool removed = false;
    int start = first;
    while (start <= line.Length()) {
        int end = start;
        while (end < line.Length() && line.At(end) != Separator) {
            ++end;
        }
        if (!EntryAt(line, start, end).Equals(dir)) {
            start = end + 1;
            continue;
        }
        removed = true;
        if (start > first) {
            line.DeleteAt(start - 1, end - start + 1);
            start -= 1;
        } else {
            line.DeleteAt(start, end - start + (end < line.Length() ? 1 : 0));
        }
        if (start >= line.Length()) {
            break;
        }
    }
    return removed;
}

bool IsCommonLine(const Text& key) {
    return key.Equals("[COMMON]");
}

// True when a line stays.
bool CopyLines(const RecordSection& section, SystemFileUpdate& update) {
    Text dir = RecordText(section.pathEntry);
    UpperText(dir);
    TrimRight(dir);
    // A "[COMMON]" line that the installation added stays only when a line follows it: it
    // waits here until one does.
    bool held = false;
    bool stays = false;
    Text heldLine;
    while (!AtEndOfText(update.previous)) {
        bool continues = false;
        Text line = ReadLineHead(update.previous, &continues);
        if (!continues) {
            const Text key = LineKey(line);
            if (IsAdded(section, key)) {
                if (!IsCommonLine(key)) {
                    update.changed = true;
                    continue;
                }
                if (held) {
                    WriteTextLine(update.writer, heldLine);
                }
                held = true;
                heldLine = line;
                continue;
            }
            if (dir.Length() != 0 && RemovePathEntry(line, dir)) {
                update.changed = true;
            }
        }
        if (held) {
            WriteTextLine(update.writer, heldLine);
            held = false;
        }
        WriteText(update.writer, line);
        EndCopiedLine(update.previous, update.writer, continues);
        stays = true;
    }
    if (held) {
        update.changed = true;
    }
    return stays;
}

}  // namespace

bool RemoveAddedLines(const RecordSection& section) {
    const Text path = RecordText(section.path);
    SystemFileUpdate& update = platform::HookStackTenant(SystemFileUpdatePlace);
    if (!TryOpenTextFile(update.previous, path)) {
        return false;
    }
    if (platform::DosIsDevice(update.previous.handle)) {
        CloseTextFile(update.previous);
        return false;
    }
    CheckDos(CreateReplacement(path, update.writer));
    update.changed = false;
    // A file the installation made that holds nothing else goes, as it was before.
    const bool gone = !CopyLines(section, update) && section.created;
    CloseReplacement(update.writer);
    CloseTextFile(update.previous);
    PutInPlace(path, true, update.changed && !gone);
    if (gone) {
        CheckDos(platform::DosDelete(DosPath(path).text));
    }
    return update.changed;
}
