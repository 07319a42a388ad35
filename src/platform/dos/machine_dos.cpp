// Start and ends of the program, interrupt vectors, and the console hook's request handling.
#include "platform/console.h"
#include "platform/dos/dos_registers.h"
#include "platform/dos/dos_state.h"
#include "platform/machine.h"
#include "platform/program_entry.h"

extern "C" {
volatile uint8_t BreakPending = 0;
void (*BreakAction)() = nullptr;
}

namespace {

constexpr int MaxExitHandlers = 5;
void (*exitHandlers[MaxExitHandlers])();
int exitHandlerCount = 0;
uint32_t previousBreakVector = 0;

uint8_t exitCode = 0;

}  // namespace

// The end of every run: the exit handlers, the break vector back, and the exit code to DOS.
extern "C" [[noreturn, gnu::used]] void EndProgram() {
    if (dos::EndingOnBreak) {
        if (BreakAction != nullptr) {
            BreakAction();
        }
        dos::WriteBreakMark();
    }
    while (exitHandlerCount > 0) {
        exitHandlers[--exitHandlerCount]();
    }
    dos::SetVector(0x1B, previousBreakVector);
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | exitCode)));
    __builtin_unreachable();
}

namespace {

// The frames of the callers are given up, so the exit handlers start from the top of the stack
// again however deep the end came. Inside a child's request the stack is the hook's and the
// frames below belong to the run that the child returns to: the handlers run where they are.
[[noreturn]] void Terminate(uint8_t code) {
    exitCode = code;
    if (dos::InsideChildRequest) {
        asm volatile("calll EndProgram" : : : "memory");
    } else {
        asm volatile("movzwl StackTop, %%esp\n\tcalll EndProgram" : : : "memory");
    }
    __builtin_unreachable();
}

uint8_t* PutText(uint8_t* out, const char* text) {
    while (*text != 0) {
        *out++ = static_cast<uint8_t>(*text++);
    }
    return out;
}

uint8_t* PutHex(uint8_t* out, uint16_t value) {
    for (int i = 3; i >= 0; --i) {
        out[i] = static_cast<uint8_t>("0123456789ABCDEF"[value & 15]);
        value = static_cast<uint16_t>(value >> 4);
    }
    return out + 4;
}

}  // namespace

// A console request of the child, called by the hook on its own stack. While it is handled,
// INT 21h goes straight to DOS again.
// The vector is written straight into the table: no DOS call is made while the child's request
// is in the hook.
namespace {

void WriteVectorDirectly(uint8_t number, uint32_t vector) {
    asm volatile("cli");
    dos::PokeWord(0, static_cast<uint16_t>(number * 4), static_cast<uint16_t>(vector & 0xFFFF));
    dos::PokeWord(0, static_cast<uint16_t>(number * 4 + 2), static_cast<uint16_t>(vector >> 16));
    asm volatile("sti");
}

}  // namespace

extern "C" ASM_LINKAGE uint8_t HookRequest(uint16_t ax, uint16_t /*bx*/, uint16_t cx, uint16_t dx,
                                           uint16_t callerDs) {
    dos::InsideChildRequest = true;
    const uint32_t hook = dos::CodeAddress(ConsoleHook);
    WriteVectorDirectly(0x21, dos::ReadCodeLong(&PreviousConsoleVector));
    const uint8_t function = static_cast<uint8_t>(ax >> 8);
    Text text;
    if (function == platform::ConsoleCharacter) {
        text.Append(static_cast<uint8_t>(dx & 0xFF));
    } else if (function == platform::ConsoleText) {
        for (uint16_t i = 0; i < Text::Capacity; ++i) {
            const uint8_t ch = dos::PeekByte(callerDs, static_cast<uint16_t>(dx + i));
            if (ch == '$') {
                break;
            }
            text.Append(ch);
        }
    } else if (function == platform::ConsoleWriteHandle) {
        for (uint16_t i = 0; i < cx && i < Text::Capacity; ++i) {
            text.Append(dos::PeekByte(callerDs, static_cast<uint16_t>(dx + i)));
        }
    }
    const uint8_t key = dos::ConsoleRequestHandler(function, text);
    WriteVectorDirectly(0x21, hook);
    dos::InsideChildRequest = false;
    return key;
}

extern "C" [[noreturn]] void DosProgramStart() {
    dos::WriteCodeWord(&HookDataSegment, dos::DataSegment());
    dos::KeepOnlyWhatIsNeeded();
    previousBreakVector = dos::GetVector(0x1B);
    dos::SetVector(0x1B, dos::CodeAddress(BreakHandler));
    dos::SetVector(0x23, dos::CodeAddress(ControlCHandler));
    dos::SetVector(0x24, dos::CodeAddress(CriticalErrorHandler));
    dos::ConsoleStartup(false);
    ProgramMain();
}

namespace platform {

void AddExitHandler(void (*handler)()) {
    if (exitHandlerCount < MaxExitHandlers) {
        exitHandlers[exitHandlerCount++] = handler;
    }
}

void SetBreakAction(void (*action)()) {
    BreakAction = action;
}

void ExitProgram(uint8_t code) {
    Terminate(code);
}

void FatalIoError(uint16_t code) {
    const uint16_t place =
        static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    uint8_t report[40];
    char number[6];
    char* digits = number + sizeof number - 1;
    *digits = 0;
    uint16_t value = code;
    do {
        *--digits = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
    uint8_t* out = PutText(PutText(report, "\r\nRuntime error "), digits);
    out = PutHex(PutText(out, " at "), dos::CodeSegment());
    *out++ = ':';
    out = PutText(PutHex(out, place), ".\r\n");
    ConsoleWrite(report, static_cast<uint16_t>(out - report));
    Terminate(static_cast<uint8_t>(code & 0xFF));
}

void RestartMachine() {
    JumpToBiosStart();
}

}  // namespace platform
