// The platform interface carried out on the current simulated PC.
#include <cstdio>
#include <cstring>

#include "platform/bios_keyboard.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/sim/sim_pc.h"
#include "platform/standard_io.h"
#include "platform/timer.h"
#include "platform/video.h"

using sim::Pc;

namespace platform {

// Console.
void ConsoleSetAttribute(uint8_t attribute) {
    Pc().screen.attribute = attribute;
}
uint8_t ConsoleGetAttribute() {
    return Pc().screen.attribute;
}
void ConsoleGotoXY(uint8_t column, uint8_t row) {
    if (column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows) {
        Pc().screen.column = column;
        Pc().screen.row = row;
    }
}
uint8_t ConsoleWhereX() {
    return Pc().screen.column;
}
uint8_t ConsoleWhereY() {
    return Pc().screen.row > ScreenRows ? ScreenRows : Pc().screen.row;
}
void ConsoleWrite(const uint8_t* chars, uint16_t length) {
    Pc().CheckBreak();
    for (uint16_t i = 0; i < length; ++i) {
        Pc().screen.Put(chars[i]);
    }
}
void ConsoleClearScreen() {
    Pc().CheckBreak();
    Pc().screen.Clear();
}
void ConsoleClearToEndOfLine() {
    Pc().screen.ClearToEndOfLine();
}

// BIOS video.
void VideoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    Pc().screen.cursorStart = startLine;
    Pc().screen.cursorEnd = endLine;
}
void VideoGetCursor(uint8_t* startLine, uint8_t* endLine, uint8_t* row, uint8_t* column) {
    *startLine = Pc().screen.cursorStart;
    *endLine = Pc().screen.cursorEnd;
    *row = static_cast<uint8_t>(ConsoleWhereY() - 1);
    *column = static_cast<uint8_t>(Pc().screen.column - 1);
}
VideoRows VideoGetRows() {
    return {static_cast<uint8_t>(Pc().screen.rows - 1), Pc().screen.fontHeight};
}
void VideoSetModeAgain() {
    Pc().screen.SetMode();
}
void VideoLoadRomFont(uint8_t height) {
    Pc().screen.LoadRomFont(height == 8 ? 8 : 14);
}

// BIOS keyboard. A plain BIOS gives the cursor block's keys without their 0xE0.
namespace {
uint16_t PlainForm(uint16_t word) {
    return (word & 0xFF) == 0xE0 && (word >> 8) != 0 ? word & 0xFF00 : word;
}

uint16_t ReadKeystroke() {
    sim::SimPc& pc = Pc();
    pc.CheckBreak();
    while (pc.keyboard.Empty()) {
        pc.Idle(WaitReason::Key);
        pc.CheckBreak();
    }
    if (pc.onInputRead) {
        pc.onInputRead();
    }
    pc.NoteProgress();
    return pc.keyboard.Take();
}

bool PeekKeystroke(uint16_t* key) {
    sim::SimPc& pc = Pc();
    pc.CheckBreak();
    if (pc.keyboard.Empty()) {
        return false;
    }
    *key = pc.keyboard.Front();
    return true;
}
}  // namespace

uint16_t BiosReadKey() {
    return PlainForm(ReadKeystroke());
}
bool BiosKeyWaiting(uint16_t* key) {
    if (!PeekKeystroke(key)) {
        return false;
    }
    *key = PlainForm(*key);
    return true;
}
uint8_t BiosShiftFlags() {
    return Pc().keyboard.shiftFlags;
}
uint16_t BiosReadEnhancedKey() {
    return ReadKeystroke();
}
bool BiosEnhancedKeyWaiting(uint16_t* key) {
    return PeekKeystroke(key);
}
uint8_t BiosExtendedShiftFlags(uint8_t preload) {
    return Pc().keyboard.enhancedBios ? Pc().keyboard.shiftFlags : preload;
}

// Mouse driver.
uint16_t MouseVectorOffset() {
    return Pc().mouse.driverInstalled ? 0x0100 : 0;
}
uint16_t MouseReset() {
    sim::Mouse& mouse = Pc().mouse;
    if (!mouse.driverInstalled) {
        return 0;
    }
    mouse.Reset();
    return 0xFFFF;
}
void MouseGetState(uint16_t* buttons, uint16_t* x, uint16_t* y) {
    Pc().mouse.Read(buttons, x, y);
}
uint16_t MousePresses(uint16_t button) {
    return Pc().mouse.TakePresses(button);
}
void MouseSetPosition(uint16_t x, uint16_t y) {
    sim::SimPc& pc = Pc();
    // The pointer goes back to its rest cell once a mouse key has been read: the screen as it
    // stood when the installer read that key.
    if (pc.mouse.touched) {
        pc.mouse.touched = false;
        if (pc.onInputRead) {
            pc.onInputRead();
        }
    }
    pc.mouse.x = x > 639 ? 639 : x;
    pc.mouse.y = y > 199 ? 199 : y;
    ++pc.mouse.placements;
}
void MouseSetMickeyRatio(uint16_t horizontal, uint16_t vertical) {
    Pc().mouse.mickeysX = horizontal;
    Pc().mouse.mickeysY = vertical;
}

// Timer and speaker.
void DelayMilliseconds(uint16_t milliseconds) {
    Pc().Pause(milliseconds);
}
void SpeakerOn(uint16_t hertz) {
    Pc().SpeakerOn(hertz);
}
void SpeakerOff() {
    Pc().SpeakerOff();
}
void IdleWait(WaitReason reason) {
    Pc().Idle(reason);
}

// DOS files, directories and drives.
DosError DosGetFileAttributes(const char* path, uint16_t* attributes) {
    return Pc().disks.GetAttributes(path, attributes);
}
DosError DosFindFirst(const char* pattern, uint16_t attributes, DosFindData* found) {
    return Pc().disks.FindFirst(pattern, attributes, found);
}
DosError DosMakeDirectory(const char* path) {
    return Pc().disks.MakeDirectory(path);
}
DosError DosRemoveDirectory(const char* path) {
    return Pc().disks.RemoveDirectory(path);
}
DosError DosSetFileAttributes(const char* path, uint16_t attributes) {
    return Pc().disks.SetAttributes(path, attributes);
}
DosError DosChangeDirectory(const char* path) {
    return Pc().disks.ChangeDirectory(path);
}
DosError DosGetCurrentDirectory(uint8_t drive, char* path) {
    return Pc().disks.GetCurrentDirectory(drive, path);
}
uint8_t DosCurrentDrive() {
    return Pc().disks.currentDrive;
}
void DosSelectDrive(uint8_t drive) {
    Pc().disks.SelectDrive(drive);
}
void DosGetDiskSpace(uint8_t drive, DosDiskSpace* space) {
    Pc().disks.GetDiskSpace(drive, space);
}
DosError DosDriveRemovable(uint8_t drive, bool* removable) {
    return Pc().disks.DriveRemovable(drive, removable);
}
DosError DosCreate(const char* path, uint16_t attributes, uint16_t* handle) {
    return Pc().disks.Create(path, attributes, handle);
}
DosError DosOpen(const char* path, uint8_t mode, uint16_t* handle) {
    return Pc().disks.Open(path, mode, handle);
}
DosError DosClose(uint16_t handle) {
    return Pc().disks.Close(handle);
}
bool DosIsDevice(uint16_t handle) {
    return Pc().disks.IsDevice(handle);
}
DosError DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* done) {
    if (Pc().disks.IsConsole(handle)) {
        *done = Pc().ReadConsole(static_cast<uint8_t*>(buffer), count);
        return DosOk;
    }
    return Pc().disks.Read(handle, buffer, count, done);
}
DosError DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done) {
    if (handle == StandardOutput || handle == StandardError || Pc().disks.IsConsole(handle)) {
        Pc().ChildConsole(0x40, handle, std::string(static_cast<const char*>(buffer), count));
        *done = count;
        return DosOk;
    }
    return Pc().disks.Write(handle, buffer, count, done);
}
DosError DosDelete(const char* path) {
    return Pc().disks.Delete(path);
}
DosError DosRename(const char* from, const char* to) {
    return Pc().disks.Rename(from, to);
}
DosError DosSetFileTime(uint16_t handle, uint16_t time, uint16_t date) {
    return Pc().disks.SetFileTime(handle, time, date);
}

// Standard input.
uint8_t DosReadKeyWithoutEcho() {
    return Pc().ChildConsole(0x08, 0, "");
}

// DOS process.
DosVersion DosGetVersion() {
    return Pc().version;
}
uint8_t DosBootDrive() {
    return Pc().version.major >= 4 ? Pc().bootDrive : 0;
}
bool DosGetEnvironment(const char* name, char* value, uint16_t size) {
    auto found = Pc().environment.find(name);
    if (found == Pc().environment.end() || size == 0) {
        return false;
    }
    std::snprintf(value, size, "%s", found->second.c_str());
    return true;
}
bool DosGetProgramName(char* name, uint16_t size) {
    if (Pc().version.major < 3 || size == 0) {
        return false;
    }
    std::snprintf(name, size, "%s", Pc().programName.c_str());
    return true;
}

uint16_t DosExecute(const char* path, const char* commandTail) {
    return Pc().Execute(path, commandTail);
}
uint16_t DosChildReturnCode() {
    return Pc().childReturnCode;
}

void NoteConsoleVector() {
    Pc().consoleVectorNoted = true;
}
void InstallConsoleHook(ConsoleHandler handler) {
    Pc().consoleHook = handler;
}
void RemoveConsoleHook() {
    Pc().consoleHook = nullptr;
}

// Program ends.
void AddExitHandler(void (*handler)()) {
    Pc().exitHandlers.push_back(handler);
}

void SetBreakAction(void (*action)()) {
    Pc().breakAction = action;
}

void ExitProgram(uint8_t code) {
    Pc().RunExitHandlers();
    Pc().disks.CloseAll();
    Pc().Log("exit " + std::to_string(code));
    throw sim::ProgramEnded{sim::ProgramEnded::Kind::Exit, code};
}
void FatalIoError(uint16_t code) {
    // The simulated PC has no code segment to name; the place reads as 0000:0000.
    const std::string report = "\r\nRuntime error " + std::to_string(code) + " at 0000:0000.\r\n";
    for (unsigned char ch : report) {
        Pc().screen.Put(ch);
    }
    Pc().RunExitHandlers();
    Pc().disks.CloseAll();
    Pc().Log("runtime error " + std::to_string(code));
    Pc().Log("exit " + std::to_string(code & 0xFF));
    throw sim::ProgramEnded{sim::ProgramEnded::Kind::FatalError, code & 0xFF};
}
void RestartMachine() {
    Pc().Log("restart");
    throw sim::ProgramEnded{sim::ProgramEnded::Kind::Restart, 0};
}

}  // namespace platform
