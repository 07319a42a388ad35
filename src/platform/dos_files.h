// DOS file, directory and drive services (INT 21h). Paths are zero-terminated code page 437
// strings as DOS takes them; results are DOS error codes, 0 for success, that no caller drops. A
// critical error (drive not ready, write-protected disk) never prompts: the call returns 150 plus
// its code.
#pragma once

#include <cstdint>

namespace platform {

using DosError = uint16_t;

constexpr DosError DosOk = 0;
constexpr DosError DosInvalidFunction = 1;
constexpr DosError DosFileNotFound = 2;
constexpr DosError DosPathNotFound = 3;
constexpr DosError DosTooManyOpenFiles = 4;
constexpr DosError DosAccessDenied = 5;
constexpr DosError DosInvalidHandle = 6;
constexpr DosError DosInvalidAccessCode = 12;
constexpr DosError DosInvalidDrive = 15;
constexpr DosError DosCurrentDirectory = 16;  // the directory to remove is a current one
constexpr DosError DosNotSameDevice = 17;
constexpr DosError DosNoMoreFiles = 18;
constexpr DosError DosCriticalBase = 150;
constexpr DosError DosWriteProtected = DosCriticalBase + 0;
constexpr DosError DosDriveNotReady = DosCriticalBase + 2;

constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrVolumeLabel = 0x08;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

// Access modes of DosOpen.
constexpr uint8_t OpenRead = 0;
constexpr uint8_t OpenWrite = 1;
constexpr uint8_t OpenReadWrite = 2;

// What function 4Eh leaves in the disk transfer area.
struct DosFindData {
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
};

// Function 36h; sectorsPerCluster is 0xFFFF for a drive that does not exist.
struct DosDiskSpace {
    uint16_t sectorsPerCluster;
    uint16_t freeClusters;
    uint16_t bytesPerSector;
    uint16_t totalClusters;
};

[[nodiscard]] DosError DosGetFileAttributes(const char* path, uint16_t* attributes);  // 4300h
[[nodiscard]] DosError DosSetFileAttributes(const char* path, uint16_t attributes);   // 4301h
[[nodiscard]] DosError DosFindFirst(const char* pattern, uint16_t attributes,
                                    DosFindData* found);    // 4Eh
[[nodiscard]] DosError DosMakeDirectory(const char* path);  // 39h
// Only an empty directory that is not its drive's current one.
[[nodiscard]] DosError DosRemoveDirectory(const char* path);  // 3Ah
[[nodiscard]] DosError DosChangeDirectory(const char* path);  // 3Bh
// Function 47h for drive (0 = the current one): the path without drive and leading backslash,
// at most 64 bytes with its terminating zero.
[[nodiscard]] DosError DosGetCurrentDirectory(uint8_t drive, char* path);
[[nodiscard]] uint8_t DosCurrentDrive();  // 19h, A = 1
void DosSelectDrive(uint8_t drive);       // 0Eh, A = 1; an unknown drive leaves the current one
void DosGetDiskSpace(uint8_t drive, DosDiskSpace* space);  // 36h, 0 = the current drive
// 4408h, A = 1: whether the drive's medium can be changed. Drives that do not answer the call
// (CD-ROM and network drives: DosInvalidFunction) leave removable false.
[[nodiscard]] DosError DosDriveRemovable(uint8_t drive, bool* removable);

[[nodiscard]] DosError DosCreate(const char* path, uint16_t attributes, uint16_t* handle);  // 3Ch
[[nodiscard]] DosError DosOpen(const char* path, uint8_t mode, uint16_t* handle);           // 3Dh
[[nodiscard]] DosError DosClose(uint16_t handle);                                           // 3Eh
// Function 4400h: the handle is a character device (bit 7 of its information), which DOS opens
// by a device's name (CON, NUL, a driver's own) in any directory and with any extension.
[[nodiscard]] bool DosIsDevice(uint16_t handle);
[[nodiscard]] DosError DosRead(uint16_t handle, void* buffer, uint16_t count,
                               uint16_t* done);  // 3Fh
[[nodiscard]] DosError DosWrite(uint16_t handle, const void* buffer, uint16_t count,
                                uint16_t* done);                                       // 40h
[[nodiscard]] DosError DosDelete(const char* path);                                    // 41h
[[nodiscard]] DosError DosRename(const char* from, const char* to);                    // 56h
[[nodiscard]] DosError DosSetFileTime(uint16_t handle, uint16_t time, uint16_t date);  // 5701h

}  // namespace platform
