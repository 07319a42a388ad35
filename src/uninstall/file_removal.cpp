#include "uninstall/file_removal.h"

#include "install/file_proof.h"
#include "install/load_from_source.h"
#include "platform/dos_files.h"
#include "platform/hook_stack.h"
#include "uninstall/install_record_reader.h"
#include "uninstall/uninstall_list.h"
#include "util/dos_call.h"

constinit FileRemovalState FileRemoval = {};

namespace {

constexpr uint8_t Backslash = '\\';

// The listed file's path: its entry's directory and its name below it.
Text ListedPath(const ListedFile& file) {
    Text path = RecordText(Record.EntryDirectory[file.entry]);
    if (path.Last() != Backslash) {
        path.Append(Backslash);
    }
    path.Append(file.name);
    return path;
}

bool Installed(const ListedFile& file) {
    return Record.EntryDirectory[file.entry].length != 0;
}

void RemoveIfUnchanged(const ListedFile& file) {
    const Text path = ListedPath(file);
    uint32_t size = 0;
    uint32_t crc = 0;
    // A file that is gone, or cannot be read, is passed.
    if (!ReadFileCrc(path, platform::HookStackTenant(CopiedFileProofPlace), size, crc)) {
        return;
    }
    if (size == file.size && crc == file.crc &&
        platform::DosDelete(DosPath(path).text) == platform::DosOk) {
        return;
    }
    if (FileRemoval.KeptCount < KeptNamesShown) {
        FileRemoval.KeptNames[FileRemoval.KeptCount] = CountedString<79>(path);
    }
    ++FileRemoval.KeptCount;
}

// The directories between the file and its entry's directory, the deepest first; DOS removes
// only the empty ones.
void RemoveDirectoriesOf(const ListedFile& file) {
    Text path = ListedPath(file);
    const int entryEnd = path.Length() - file.name.Length();
    for (int cut = path.FindLast(Backslash); cut > entryEnd; cut = path.FindLast(Backslash)) {
        path.Truncate(cut);
        static_cast<void>(platform::DosRemoveDirectory(DosPath(path).text));
    }
}

}  // namespace

int CountListedFiles(const Text& program) {
    if (!OpenUninstallList(program)) {
        return -1;
    }
    ListedFile file;
    bool damaged = false;
    int count = 0;
    while (NextListedFile(file, damaged)) {
        count += Installed(file) ? 1 : 0;
    }
    return damaged ? -1 : count;
}

void RemoveListedFiles(const Text& program) {
    FileRemoval = {};
    ListedFile file;
    bool damaged = false;
    // The list was read whole before: it is there.
    static_cast<void>(OpenUninstallList(program));
    while (NextListedFile(file, damaged)) {
        if (Installed(file)) {
            RemoveIfUnchanged(file);
        }
    }
    static_cast<void>(OpenUninstallList(program));
    while (NextListedFile(file, damaged)) {
        if (Installed(file)) {
            RemoveDirectoriesOf(file);
        }
    }
}

void RemoveMadeDirectories() {
    // The longest paths first: each version lists the directories it made behind the newer
    // version's, and one made later inside an earlier one's goes before it.
    for (int length = RecordLineLength; length > 0; --length) {
        for (int i = Record.DirectoryCount - 1; i >= 0; --i) {
            if (Record.Directories[i].length == length) {
                static_cast<void>(
                    platform::DosRemoveDirectory(DosPath(RecordText(Record.Directories[i])).text));
            }
        }
    }
}
