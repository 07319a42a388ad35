// State shared by the DOS implementation and its interrupt handlers.
#pragma once

#include <cstdint>

#include "platform/dos_process.h"

extern "C" {
extern uint16_t HookDataSegment;        // in the code segment
extern uint32_t PreviousConsoleVector;  // in the code segment
extern volatile uint8_t BreakPending;
extern void (*BreakAction)();
extern volatile uint8_t CriticalErrorCode;
extern volatile uint8_t CriticalErrorSeen;
void ConsoleHook();
void BreakHandler();
void ControlCHandler();
void CriticalErrorHandler();
[[noreturn]] void JumpToBiosStart();
}

namespace dos {

void ConsoleStartup(bool setAgain);
// Ends the program on a pending Ctrl+Break, as the console does at a read or write. Inside a
// child's request the break waits: ending there would end the child, not the installer.
void CheckBreak();
extern bool InsideChildRequest;
// Set by CheckBreak: the end of the program runs the program's break action, on the fresh stack
// of the exit handlers, then writes the break mark.
extern bool EndingOnBreak;
void WriteBreakMark();
// Where the console hook hands a child's request while the hook is installed.
extern platform::ConsoleHandler ConsoleRequestHandler;
void MachineStartup();

}  // namespace dos
