// State shared by the DOS implementation and its interrupt handlers.
#pragma once

#include <cstdint>

extern "C" {
extern uint16_t HookDataSegment;        // in the code segment
extern uint32_t PreviousConsoleVector;  // in the code segment
extern volatile uint8_t BreakPending;
extern volatile uint8_t CriticalErrorCode;
extern volatile uint8_t CriticalErrorSeen;
extern uint8_t HookStack[8192];
void ConsoleHook();
void BreakHandler();
void ControlCHandler();
void CriticalErrorHandler();
uint16_t ExecuteProgram(uint16_t path, uint16_t block);
[[noreturn]] void JumpToBiosStart();
}

namespace dos {

// Cells of the code segment are written through CS.
void WriteCodeWord(uint16_t* cell, uint16_t value);
void WriteCodeLong(uint32_t* cell, uint32_t value);
uint32_t ReadCodeLong(const uint32_t* cell);
// Interrupt vectors as segment:offset in one long (segment high).
uint32_t GetVector(uint8_t number);
void SetVector(uint8_t number, uint32_t vector);
uint32_t CodeAddress(void (*handler)());

void ConsoleStartup();
// Ends the program on a pending Ctrl+Break, as the console does at a read or write.
void CheckBreak();
void MachineStartup();

}  // namespace dos
