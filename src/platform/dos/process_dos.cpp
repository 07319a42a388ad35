// The DOS version, the environment, program execution and the console hook's vector.
#include "platform/dos/dos_registers.h"
#include "platform/dos/dos_state.h"
#include "platform/dos_process.h"

namespace {

// Length byte, up to 126 characters and a carriage return: 128 bytes at most.
uint8_t commandTail[128];
// An unopened file control block: default drive, eleven blanks for name and extension, zeros
// behind. Both blocks of a child are copied from it.
uint8_t blankFcb[37] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
dos::ExecBlock execBlock;
// Guards the hook: until the old vector is saved there is nothing to pass requests on to or to
// restore.
bool vectorNoted = false;
bool hookInstalled = false;

}  // namespace

platform::ConsoleHandler dos::ConsoleRequestHandler = nullptr;

namespace platform {

// DOS returns the major number in AL and the minor in AH: 3.30 gives AX = 1E03h, so 3 and 30.
DosVersion DosGetVersion() {
    dos::Registers& r = dos::StartRegisters(0x3000);
    dos::Interrupt<0x21>(r);
    return {static_cast<uint8_t>(r.ax & 0xFF), static_cast<uint8_t>(r.ax >> 8),
            static_cast<uint8_t>(r.bx >> 8)};
}

uint8_t DosBootDrive() {
    dos::Registers& r = dos::StartRegisters(0x3305);
    dos::Interrupt<0x21>(r);
    // DOS before 4.0 leaves DL as it was.
    return static_cast<uint8_t>(r.dx);
}

// Walks the NAME=value strings up to the empty one that ends the block. Case counts in the
// comparison. A value too long is cut to size - 1 characters and still returns true; size must be
// at least 1, as the closing zero is always stored.
bool DosGetEnvironment(const char* name, char* value, uint16_t size) {
    const uint16_t segment = dos::EnvironmentSegment();
    uint16_t offset = 0;
    while (dos::PeekByte(segment, offset) != 0) {
        uint16_t i = 0;
        while (name[i] != 0 && dos::PeekByte(segment, static_cast<uint16_t>(offset + i)) ==
                                   static_cast<uint8_t>(name[i])) {
            ++i;
        }
        // The equals sign must follow at once, so PAT does not match PATH=.
        if (name[i] == 0 && dos::PeekByte(segment, static_cast<uint16_t>(offset + i)) == '=') {
            uint16_t from = static_cast<uint16_t>(offset + i + 1);
            uint16_t length = 0;
            while (length + 1 < size && dos::PeekByte(segment, from) != 0) {
                value[length++] = static_cast<char>(dos::PeekByte(segment, from++));
            }
            value[length] = 0;
            return true;
        }
        while (dos::PeekByte(segment, offset) != 0) {
            ++offset;
        }
        ++offset;
    }
    return false;
}

bool DosGetProgramName(char* name, uint16_t size) {
    // Before DOS 3 no path follows the environment strings.
    if (DosGetVersion().major < 3 || size == 0) {
        return false;
    }
    const uint16_t segment = dos::EnvironmentSegment();
    uint16_t offset = dos::ProgramNameOffset(segment);
    uint16_t length = 0;
    while (length + 1 < size && dos::PeekByte(segment, offset) != 0) {
        name[length++] = static_cast<char>(dos::PeekByte(segment, offset++));
    }
    name[length] = 0;
    return true;
}

uint16_t DosExecute(const char* path, const char* tail) {
    uint8_t length = 0;
    // Stops at 126, leaving room for the length byte and the carriage return.
    while (tail[length] != 0 && length < 126) {
        commandTail[length + 1] = static_cast<uint8_t>(tail[length]);
        ++length;
    }
    commandTail[0] = length;
    // The return ends the tail but is not counted: a tail of three characters gives 3, the text,
    // 13.
    commandTail[length + 1] = 13;
    const uint16_t segment = dos::DataSegment();
    execBlock = {0,       dos::Offset(commandTail), segment, dos::Offset(blankFcb),
                 segment, dos::Offset(blankFcb),    segment};
    return dos::ExecuteProgram(dos::Offset(path), dos::Offset(&execBlock));
}

// AL holds the child's exit code, AH how it ended (0 for a normal end). DOS hands the code out
// once, so callers must keep it.
uint16_t DosChildReturnCode() {
    dos::Registers& r = dos::StartRegisters(0x4D00);
    dos::Interrupt<0x21>(r);
    return r.ax;
}

// Must run before the hook goes in; afterwards it would save the hook's own address as the
// previous vector.
void NoteConsoleVector() {
    dos::WriteCodeLong(&PreviousConsoleVector, dos::GetVector(0x21));
    vectorNoted = true;
}

void InstallConsoleHook(ConsoleHandler handler) {
    if (vectorNoted) {
        // Stored before the vector changes, since the next INT 21h may already reach the hook.
        dos::ConsoleRequestHandler = handler;
        dos::SetVector(0x21, dos::CodeAddress(ConsoleHook));
        hookInstalled = true;
    }
}

// Does nothing when no hook is in, so it may be called repeatedly.
void RemoveConsoleHook() {
    if (hookInstalled) {
        dos::SetVector(0x21, dos::ReadCodeLong(&PreviousConsoleVector));
        hookInstalled = false;
    }
}

}  // namespace platform
