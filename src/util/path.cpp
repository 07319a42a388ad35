#include "util/path.h"

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/dos_call.h"
#include "util/text.h"

constinit const CountedString<14> ForbiddenNameChars("=\"/+*:;<>|?,[]");

namespace {

constexpr uint8_t Backslash = '\\';
constexpr uint8_t Colon = ':';

// A definition's default directory may name its drive in lower case; Enter keeps it so.
uint8_t DriveNumber(uint8_t letter) {
    // Lower case is folded first, so c (99) becomes 67 and then 3, the same as C.
    return static_cast<uint8_t>((letter >= 'a' && letter <= 'z' ? letter - 32 : letter) - 64);
}

bool HasDriveLetter(const Text& path) {
    return path.At(1) == Colon;
}

// Removes the first of the first pair of adjacent backslashes.
void RemoveDoubledBackslash(Text& path) {
    for (int i = 0; i + 1 < path.Length(); ++i) {
        if (path.At(i) == Backslash && path.At(i + 1) == Backslash) {
            path.DeleteAt(i);
            return;
        }
    }
}

}  // namespace

int ExtensionStart(const Text& path) {
    const int point = path.Find('.', path.FindLast(Backslash) + 1);
    return point < 0 ? path.Length() : point;
}

Text CurrentDirectoryOf(uint8_t drive) {
    const uint8_t number = drive == 0 ? platform::DosCurrentDrive() : drive;
    // DOS gives the directory without drive or leading backslash, in at most 64 bytes with the
    // closing zero. The root comes back empty, so only a root result ends in a backslash.
    char directory[64] = {};
    Text result;
    result.Append(static_cast<uint8_t>(number + 64));
    result.Append(":\\");
    if (platform::DosGetCurrentDirectory(number, directory) == platform::DosOk) {
        result.Append(directory);
    }
    return result;
}

bool FileExists(const Text& name) {
    if (IsBlank(name)) {
        return false;
    }
    uint16_t attributes = 0;
    if (platform::DosGetFileAttributes(DosPath(name).text, &attributes) != platform::DosOk) {
        return false;
    }
    return (attributes & (platform::AttrDirectory | platform::AttrVolumeLabel)) == 0;
}

// The search attribute 0 leaves directories out, and hidden and system files too. On failure size
// keeps its old value.
bool FindFileSize(const Text& name, uint32_t& size) {
    platform::DosFindData found;
    if (platform::DosFindFirst(DosPath(name).text, 0, &found) != platform::DosOk) {
        return false;
    }
    size = found.size;
    return true;
}

int32_t FreeSpaceOf(uint8_t drive, uint32_t& clusterBytes) {
    platform::DosDiskSpace space;
    platform::DosGetDiskSpace(drive, &space);
    clusterBytes = static_cast<uint32_t>(space.sectorsPerCluster) * space.bytesPerSector;
    if (space.sectorsPerCluster == 0xFFFF) {
        return -1;
    }
    // At most 65,535 clusters of 64 KB: the product fits in 32 bits, and is held at 2 GB.
    const uint32_t free = clusterBytes * space.freeClusters;
    return free > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(free);
}

bool DirectoryExists(const Text& path) {
    Text pattern = path;
    pattern.Append(path.Last() == Backslash ? "*.*" : "\\*.*");
    platform::DosFindData found;
    const platform::DosError error =
        platform::DosFindFirst(DosPath(pattern).text, platform::AttrDirectory, &found);
    // No more files means that the directory was found but holds nothing that matches, as an empty
    // root does; a missing directory gives a different error.
    return error == platform::DosOk || error == platform::DosNoMoreFiles;
}

// With C:\WORK current, \DATA becomes C:\DATA, DATA becomes C:\WORK\DATA, and C: becomes C:\WORK.
// A path that already starts with drive, colon and backslash is left as it is.
void MakeFullPath(Text& path) {
    const Text current = CurrentDirectoryOf(0);
    if (path.At(1) == Colon && path.At(2) == Backslash) {
        return;
    }
    if (path.At(0) == Backslash) {
        Text full;
        full.Append(current.At(0));
        full.Append(Colon);
        full.Append(path);
        path = full;
        return;
    }
    if (HasDriveLetter(path)) {
        path.InsertAt(2, Backslash);
        // Three characters now mean that only the drive and its colon were given.
        if (path.Length() == 3) {
            // Named, so that the frame needs no realigning (see Text).
            const Text driveCurrent = CurrentDirectoryOf(DriveNumber(path.At(0)));
            path = driveCurrent;
            return;
        }
        // A directory of that name in the drive's root wins over one below its current
        // directory.
        if (DirectoryExists(path)) {
            return;
        }
        Text full = CurrentDirectoryOf(DriveNumber(path.At(0)));
        if (full.Last() == Backslash) {
            full.Truncate(full.Length() - 1);
        }
        full.Append(SubText(path, 2, path.Length() - 2));
        path = full;
        return;
    }
    Text full = current;
    full.Append(Backslash);
    full.Append(path);
    // A current directory that is a root gives C:\\DATA here, which becomes C:\DATA.
    RemoveDoubledBackslash(full);
    path = full;
}

// The path must start with a drive letter, since its first character is taken as the drive without
// a test.
void ChangeToDirectory(const Text& path) {
    const uint8_t drive = DriveNumber(path.At(0));
    platform::DosSelectDrive(drive);
    // Whether the selection worked is learnt by asking for the current drive afterwards.
    if (platform::DosCurrentDrive() != drive) {
        platform::FatalIoError(platform::DosInvalidDrive);
    }
    if (path.Length() > 2) {
        CheckDos(platform::DosChangeDirectory(DosPath(path).text));
    }
}

bool DriveAccessible(const Text& path) {
    if (IsBlank(path)) {
        return false;
    }
    if (!HasDriveLetter(path)) {
        return true;
    }
    const uint8_t startDrive = platform::DosCurrentDrive();
    const Text start = CurrentDirectoryOf(0);
    const uint8_t drive = DriveNumber(path.At(0));
    const Text there = CurrentDirectoryOf(drive);
    platform::DosSelectDrive(drive);
    bool ok = platform::DosCurrentDrive() == drive;
    if (ok) {
        // Changing to the directory the drive already has moves nothing, but succeeds only if that
        // directory can be reached.
        ok = platform::DosChangeDirectory(DosPath(there).text) == platform::DosOk;
    }
    // Whatever happened, the user's drive and directory are put back as they were.
    if (ok || platform::DosCurrentDrive() != startDrive) {
        // Not reached when the test failed with the start drive still current: nothing has moved
        // then, and a failure in here would be fatal instead of a plain false.
        ChangeToDirectory(start);
    }
    return ok;
}

bool ValidPathNames(const Text& path) {
    if (IsBlank(path)) {
        return false;
    }
    Text rest = path;
    TrimLeft(rest);
    TrimRight(rest);
    rest.Append(Backslash);
    rest.DeleteAt(0, rest.Find(Backslash) + 1);
    while (!rest.IsEmpty()) {
        const int end = rest.Find(Backslash);
        const Text component = SubText(rest, 0, end);
        rest.DeleteAt(0, end + 1);
        // DOS would cut a longer name short without a word: up to 8 characters, then at most
        // one point and 3 more. An empty component (a backslash at the end) passes.
        int room = 8;
        bool extension = false;
        for (int i = 0; i < component.Length(); ++i) {
            const uint8_t ch = component.At(i);
            if (ch == '.' && i > 0 && !extension) {
                extension = true;
                room = 3;
            } else if (ch == '.' || --room < 0 || ForbiddenNameChars.Find(ch) >= 0) {
                return false;
            }
        }
    }
    return true;
}

bool MakeDirectories(Text& path, uint8_t& made) {
    StripBlanks(path);
    MakeFullPath(path);
    if (path.Last() == Backslash) {
        path.Truncate(path.Length() - 1);
    }
    made = 0;
    // From the root down, each directory that is not there yet; below one just made none is.
    for (int end = 3; end <= path.Length(); ++end) {
        if (end < path.Length() && path.At(end) != Backslash) {
            continue;
        }
        Text head = SubText(path, 0, end);
        if (platform::DosMakeDirectory(DosPath(head).text) == platform::DosOk) {
            ++made;
        } else if (made > 0 || !DirectoryExists(head)) {
            // What was made goes again; the path ends with the directory that could not be.
            path = head;
            head.Truncate(head.FindLast(Backslash));
            RemoveDirectories(head, made);
            made = 0;
            return false;
        }
    }
    return true;
}

void RemoveDirectories(Text& path, uint8_t count) {
    for (; count > 0; --count) {
        if (platform::DosRemoveDirectory(DosPath(path).text) != platform::DosOk) {
            return;
        }
        path.Truncate(path.FindLast(Backslash));
    }
}
