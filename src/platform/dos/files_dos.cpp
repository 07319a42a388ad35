// DOS files, directories and drives (INT 21h). A critical error has been answered Fail by the
// handler; the call then returns 150 plus its code.
#include "platform/dos/dos_registers.h"
#include "platform/dos/dos_state.h"
#include "platform/dos_files.h"

extern "C" {
// Written from the critical error handler while a DOS call is still running, hence volatile; the
// code is read only after the call has failed.
volatile uint8_t CriticalErrorCode = 0;
volatile uint8_t CriticalErrorSeen = 0;
}

// Built at compile time, so the record is usable without any constructor having run at start-up.
constinit dos::Registers dos::CallRegisters(0);

namespace {

// DOS's own error number for a call whose critical error was answered Fail.
constexpr uint16_t FailOnCriticalError = 83;

// The layout DOS fills for a find. Packing matters: size must sit at 26 (21 + 1 + 2 + 2), where
// the compiler would otherwise align it to 28. The find fills 43 bytes, and rest pads them to the
// usual 128.
struct __attribute__((packed)) DiskTransferArea {
    uint8_t reserved[21];
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];
    uint8_t rest[85];
};
static_assert(sizeof(DiskTransferArea) == 128);

DiskTransferArea transferArea;

// Common path of the calls that report failure in the carry flag: DosOk, DOS's error from AX, or
// the critical base plus the handler's code, so code 2 comes back as 152. The registers stay in r
// for the caller to read.
platform::DosError Call(dos::Registers& r) {
    // Cleared first, so that a critical error of an earlier call is not charged to this one.
    CriticalErrorSeen = 0;
    dos::Interrupt<0x21>(r);
    if (!r.carry) {
        return platform::DosOk;
    }
    // Either sign is enough: the handler's mark, or DOS returning 83 itself.
    if (CriticalErrorSeen != 0 || r.ax == FailOnCriticalError) {
        return static_cast<platform::DosError>(platform::DosCriticalBase + CriticalErrorCode);
    }
    return r.ax;
}

// For functions that take a path in DX and at most one more value in CX. It restarts the shared
// record, so whatever an earlier call left there is gone.
platform::DosError PathCall(uint16_t ax, const char* path, uint16_t cx = 0) {
    dos::Registers& r = dos::StartRegisters(ax);
    r.cx = cx;
    r.dx = dos::Offset(path);
    return Call(r);
}

}  // namespace

namespace platform {

DosError DosGetFileAttributes(const char* path, uint16_t* attributes) {
    dos::Registers& r = dos::StartRegisters(0x4300);
    r.dx = dos::Offset(path);
    // CX is handed on even after a failure; the value means something only with DosOk.
    const DosError error = Call(r);
    *attributes = r.cx;
    return error;
}

DosError DosSetFileAttributes(const char* path, uint16_t attributes) {
    return PathCall(0x4301, path, attributes);
}

DosError DosFindFirst(const char* pattern, uint16_t attributes, DosFindData* found) {
    // Results go to the program's own area, because the default one lies at 80h of the segment
    // prefix, over the command tail. Function 1Ah reports no error, so it skips Call.
    dos::Registers& r = dos::StartRegisters(0x1A00);
    r.dx = dos::Offset(&transferArea);
    dos::Interrupt<0x21>(r);
    const DosError error = PathCall(0x4E00, pattern, attributes);
    if (error == DosOk) {
        found->attributes = transferArea.attributes;
        found->time = transferArea.time;
        found->date = transferArea.date;
        found->size = transferArea.size;
        // All 13 bytes are copied: 8 + 1 + 3 characters at most and the closing zero.
        for (int i = 0; i < 13; ++i) {
            found->name[i] = transferArea.name[i];
        }
    }
    return error;
}

DosError DosMakeDirectory(const char* path) {
    return PathCall(0x3900, path);
}
DosError DosRemoveDirectory(const char* path) {
    return PathCall(0x3A00, path);
}
DosError DosChangeDirectory(const char* path) {
    return PathCall(0x3B00, path);
}

// Drive 0 is the current one, 1 is A:. DOS writes the path without drive letter or leading
// backslash, up to 64 bytes with its zero.
DosError DosGetCurrentDirectory(uint8_t drive, char* path) {
    dos::Registers& r = dos::StartRegisters(0x4700);
    r.dx = drive;
    r.si = dos::Offset(path);
    return Call(r);
}

uint8_t DosCurrentDrive() {
    dos::Registers& r = dos::StartRegisters(0x1900);
    dos::Interrupt<0x21>(r);
    // DOS counts from 0 for A: here, the callers from 1, so AL = 2 gives 3 for C:. DosSelectDrive
    // takes the 1 off again.
    return static_cast<uint8_t>((r.ax & 0xFF) + 1);
}

void DosSelectDrive(uint8_t drive) {
    dos::Registers& r = dos::StartRegisters(0x0E00);
    r.dx = static_cast<uint16_t>(drive - 1);
    dos::Interrupt<0x21>(r);
}

void DosGetDiskSpace(uint8_t drive, DosDiskSpace* space) {
    dos::Registers& r = dos::StartRegisters(0x3600);
    r.dx = drive;
    // Function 36h signals a bad drive with FFFFh in AX, not with carry, so Call cannot judge it;
    // only its clearing of the mark is repeated here.
    CriticalErrorSeen = 0;
    dos::Interrupt<0x21>(r);
    *space = {r.ax, r.bx, r.cx, r.dx};
}

DosError DosDriveRemovable(uint8_t drive, bool* removable) {
    dos::Registers& r = dos::StartRegisters(0x4408);
    r.bx = drive;
    const DosError error = Call(r);
    *removable = error == DosOk && r.ax == 0;
    return error;
}

bool DosIsDevice(uint16_t handle) {
    dos::Registers& r = dos::StartRegisters(0x4400);
    r.bx = handle;
    return Call(r) == DosOk && (r.dx & 0x80) != 0;
}

DosError DosCreate(const char* path, uint16_t attributes, uint16_t* handle) {
    dos::Registers& r = dos::StartRegisters(0x3C00);
    r.cx = attributes;
    r.dx = dos::Offset(path);
    const DosError error = Call(r);
    *handle = r.ax;
    return error;
}

DosError DosOpen(const char* path, uint8_t mode, uint16_t* handle) {
    // The access mode goes into AL: mode 2, read and write, gives 3D02h.
    dos::Registers& r = dos::StartRegisters(static_cast<uint16_t>(0x3D00 | mode));
    r.dx = dos::Offset(path);
    const DosError error = Call(r);
    *handle = r.ax;
    return error;
}

DosError DosClose(uint16_t handle) {
    dos::Registers& r = dos::StartRegisters(0x3E00);
    r.bx = handle;
    return Call(r);
}

DosError DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* done) {
    dos::Registers& r = dos::StartRegisters(0x3F00);
    r.bx = handle;
    r.cx = count;
    r.dx = dos::Offset(buffer);
    // At the end of the file DOS succeeds with 0 bytes, so done, not the error, tells the end.
    const DosError error = Call(r);
    *done = error == DosOk ? r.ax : 0;
    return error;
}

// A full disk is no DOS error: the call succeeds with done below count. A count of 0 cuts or
// extends the file to the current position.
DosError DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done) {
    dos::Registers& r = dos::StartRegisters(0x4000);
    r.bx = handle;
    r.cx = count;
    r.dx = dos::Offset(buffer);
    const DosError error = Call(r);
    *done = error == DosOk ? r.ax : 0;
    return error;
}

DosError DosDelete(const char* path) {
    return PathCall(0x4100, path);
}

DosError DosRename(const char* from, const char* to) {
    dos::Registers& r = dos::StartRegisters(0x5600);
    r.dx = dos::Offset(from);
    // DOS expects the new name at ES:DI, which works because ES equals DS here.
    r.di = dos::Offset(to);
    return Call(r);
}

DosError DosSetFileTime(uint16_t handle, uint16_t time, uint16_t date) {
    dos::Registers& r = dos::StartRegisters(0x5701);
    r.bx = handle;
    r.cx = time;
    r.dx = date;
    return Call(r);
}

}  // namespace platform
