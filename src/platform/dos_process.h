// DOS version and the program's environment.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

namespace platform {

struct DosVersion {
    uint8_t major;
    uint8_t minor;
    uint8_t oem;  // the maker's number: FDh for FreeDOS
};

[[nodiscard]] DosVersion DosGetVersion();  // 30h
// Function 3305h: the drive DOS was started from (A = 1), which DOS 4.0 and later tell; 0 when
// DOS does not say.
[[nodiscard]] uint8_t DosBootDrive();

// The value of an environment variable as a zero-terminated string of at most size - 1
// characters; false when the variable is not set.
[[nodiscard]] bool DosGetEnvironment(const char* name, char* value, uint16_t size);

// The program's own file name as DOS stored it behind the environment strings (DOS 3 and later;
// false before).
[[nodiscard]] bool DosGetProgramName(char* name, uint16_t size);

// Function 4B00h: runs the program with the command tail (at most 126 characters) and this
// program's environment. The result is the error of the start; 0 when the child ran.
[[nodiscard]] uint16_t DosExecute(const char* path, const char* commandTail);
// Function 4Dh: the last child's return code (low byte its exit code, high byte how it ended).
[[nodiscard]] uint16_t DosChildReturnCode();

// The console requests of a child that the hook takes (DOS functions).
constexpr uint8_t ConsoleCharacter = 0x02;
constexpr uint8_t ConsoleReadKey = 0x08;
constexpr uint8_t ConsoleText = 0x09;
constexpr uint8_t ConsoleWriteHandle = 0x40;

// One console request of a child: the function (02h, 08h, 09h or 40h) and its text, at most 255
// characters. Returns the key for function 08h.
using ConsoleHandler = uint8_t (*)(uint8_t function, const Text& text);

// The console hook of the runner: while installed, the console requests of a child (functions
// 02h, 08h, 09h and 40h on handle 1) go to the handler instead of DOS, which runs on the hook's
// own stack (platform/hook_stack.h). NoteConsoleVector keeps the INT 21h vector found at
// start-up; RemoveConsoleHook puts it back and may be called at any time.
void NoteConsoleVector();
void InstallConsoleHook(ConsoleHandler handler);
void RemoveConsoleHook();

}  // namespace platform
