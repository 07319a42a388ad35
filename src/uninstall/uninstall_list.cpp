/*
 * Reads the file list from the end of the program file as one forward stream through a shared
 * 512-byte buffer. OpenUninstallList must succeed first, since it leaves the stream at the first
 * record and sets the count that NextListedFile runs down. Whichever of the two returns false has
 * closed the handle, so NextListedFile must not be called again after that.
 */
#include "uninstall/uninstall_list.h"

#include "archive/archive_format.h"
#include "platform/dos_files.h"
#include "util/dos_call.h"

constinit UninstallListState UninstallList = {};

namespace {

constexpr char ListMarker[] = "UNILIST1";
constexpr int LargestEntry = 50;

// The next count bytes of the program file; false at its end.
bool Take(uint8_t* bytes, int count) {
    UninstallListState& list = UninstallList;
    for (int i = 0; i < count; ++i) {
        // Clearing the state leaves both at 0, so the first call reads from DOS. A read of no
        // bytes is the end of the file.
        if (list.position == list.filled) {
            CheckDos(platform::DosRead(list.handle, list.buffer, sizeof list.buffer, &list.filled));
            list.position = 0;
            if (list.filled == 0) {
                return false;
            }
        }
        bytes[i] = list.buffer[list.position++];
    }
    return true;
}

// Low byte first: 0x34, 0x12 gives 0x1234.
uint32_t LittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

void CloseList() {
    CheckDos(platform::DosClose(UninstallList.handle));
}

}  // namespace

bool OpenUninstallList(const Text& path) {
    UninstallListState& list = UninstallList;
    list = {};
    CheckDos(platform::DosOpen(DosPath(path).text, platform::OpenRead, &list.handle));
    uint8_t header[8];
    if (!Take(header, 6)) {
        CloseList();
        return false;
    }
    // The list lies behind the image that the MZ header measures.
    uint32_t skip = archive::PayloadOffset(header) - 6;
    uint8_t ignored = 0;
    // An offset below 6 wraps round: 4 - 6 is 0xFFFFFFFE, which the bound refuses, so skip stays
    // nonzero and the open fails below.
    while (skip > 0 && skip < 0x80000000 && Take(&ignored, 1)) {
        --skip;
    }
    uint8_t count[2];
    if (skip != 0 || !Take(header, 8) || !Take(count, 2)) {
        CloseList();
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (header[i] != static_cast<uint8_t>(ListMarker[i])) {
            CloseList();
            return false;
        }
    }
    list.left = static_cast<uint16_t>(LittleEndian(count, 2));
    return true;
}

bool NextListedFile(ListedFile& file, bool& damaged) {
    damaged = false;
    if (UninstallList.left == 0) {
        CloseList();
        return false;
    }
    uint8_t head[10];
    // The name's length is checked before its bytes are read, because Take writes that many into a
    // field of 79.
    if (!Take(head, 10) || head[0] == 0 || head[0] > LargestEntry || head[9] == 0 ||
        head[9] > CountedString<79>::Capacity) {
        damaged = true;
        CloseList();
        return false;
    }
    // Byte 0 is the entry, 1 to 4 the size, 5 to 8 the CRC and 9 the name's length.
    file.entry = head[0];
    file.size = LittleEndian(head + 1, 4);
    file.crc = LittleEndian(head + 5, 4);
    file.name.count = head[9];
    if (!Take(file.name.chars, head[9])) {
        damaged = true;
        CloseList();
        return false;
    }
    --UninstallList.left;
    return true;
}
