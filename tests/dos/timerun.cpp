// TIMERUN.EXE [/S] PROGRAM [ARGUMENTS]: runs PROGRAM as a child and times it in the emulated
// machine's own time, for the benchmark figures. The clock is the timer chip's channel 0 with
// the BIOS tick count (about 0.84 microseconds a count). Every BIOS wait (INT 15h AH=86h) is
// timed apart: those are the fixed pauses that the program waits through, not its work. The
// time ends when the child first idles for the user (INT 2Fh AX=1680h) outside a wait, or when
// it ends. Y:\TIME.TXT then holds "end COUNTS", and a line "pause MICROSECONDS COUNTS" for each
// wait (the time it asked for and the time it took). With /S the first half-second wait (the
// attention beep of a diskette prompt) asks the host for the next diskette (Y:\SWAP.REQ) and
// waits inside that pause for its answer, Y:\SWAP.ACK.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"

extern "C" {
extern uint16_t TimerDataSegment;
extern uint32_t PreviousInt15, PreviousInt2F;
void Int15Hook();
void Int2FHook();
uint8_t TimerStack[2048];
}

namespace {

struct Pause {
    uint32_t asked;  // microseconds
    uint32_t took;   // timer counts
};

constexpr int MaxPauses = 1024;
Pause pauses[MaxPauses];
int pauseCount = 0;
uint32_t pauseStart = 0;
bool swapWanted = false;
bool inPause = false;
bool written = false;
uint32_t startTicks = 0;
uint16_t startCount = 0;

uint32_t Ticks() {
    return dos::PeekWord(0x40, 0x6C) | (static_cast<uint32_t>(dos::PeekWord(0x40, 0x6E)) << 16);
}

// Channel 0 as a rate generator counts down once per tick (a square wave counts down twice);
// the tick rate stays the BIOS's.
void CountOncePerTick(uint8_t mode) {
    dos::Out(0x43, mode);
    dos::Out(0x40, 0);
    dos::Out(0x40, 0);
}

// The tick count and the counts gone in the current tick, read together. A tick whose
// interrupt is still pending (IRR bit 0) is counted when the counter has just started again.
void ReadClock(uint32_t& ticks, uint16_t& gone) {
    asm volatile("cli");
    ticks = Ticks();
    dos::Out(0x43, 0x00);
    const uint8_t low = dos::In(0x40);
    const uint8_t high = dos::In(0x40);
    dos::Out(0x20, 0x0A);
    const uint8_t pending = dos::In(0x20) & 1;
    asm volatile("sti");
    gone = static_cast<uint16_t>(0 - (low | high << 8));
    if (pending != 0 && gone < 0x8000) {
        ++ticks;
    }
}

// Counts since the start; 32 bits hold an hour.
uint32_t Now() {
    uint32_t ticks;
    uint16_t gone;
    ReadClock(ticks, gone);
    return ((ticks - startTicks) << 16) + gone - startCount;
}

int Append(char* out, int at, const char* text) {
    while (*text != 0) {
        out[at++] = *text++;
    }
    return at;
}

int AppendNumber(char* out, int at, uint32_t value) {
    return at + dosprog::DecimalText(out + at, value);
}

char report[MaxPauses * 24 + 32];

void Rename(const char* from, const char* to) {
    dos::Registers r(0x5600);
    r.dx = dos::Offset(from);
    r.di = dos::Offset(to);
    dos::Interrupt<0x21>(r);
}

// Written under another name and renamed when whole, for the host that waits for it.
void WriteReport(uint32_t end) {
    if (written) {
        return;
    }
    written = true;
    int n = Append(report, 0, "end ");
    n = AppendNumber(report, n, end);
    n = Append(report, n, "\r\n");
    for (int i = 0; i < pauseCount; ++i) {
        n = Append(report, n, "pause ");
        n = AppendNumber(report, n, pauses[i].asked);
        n = Append(report, n, " ");
        n = AppendNumber(report, n, pauses[i].took);
        n = Append(report, n, "\r\n");
    }
    dosprog::WriteFile("Y:\\TIME.TMP", report, static_cast<uint16_t>(n));
    Rename("Y:\\TIME.TMP", "Y:\\TIME.TXT");
}

void AskForNextDiskette() {
    swapWanted = false;
    dosprog::WriteFile("Y:\\SWAP.TMP", "2", 1);
    Rename("Y:\\SWAP.TMP", "Y:\\SWAP.REQ");
    const uint32_t start = Ticks();
    while (!dosprog::Exists("Y:\\SWAP.ACK") && Ticks() - start < 18 * 30) {
    }
}

void Hook(uint8_t number, uint32_t* previous, void (*hook)()) {
    dos::WriteCodeLong(previous, dos::GetVector(number));
    dos::SetVector(number, dos::CodeAddress(hook));
}

}  // namespace

extern "C" ASM_LINKAGE void PauseBegins(uint16_t, uint16_t, uint16_t cx, uint16_t dx, uint16_t) {
    inPause = true;
    pauseStart = Now();
    const uint32_t asked = static_cast<uint32_t>(cx) << 16 | dx;
    if (swapWanted && asked == 500000) {
        AskForNextDiskette();
    }
    if (pauseCount < MaxPauses) {
        pauses[pauseCount].asked = asked;
    }
}

extern "C" ASM_LINKAGE void PauseEnds(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
    if (pauseCount < MaxPauses) {
        pauses[pauseCount++].took = Now() - pauseStart;
    }
    inPause = false;
}

extern "C" ASM_LINKAGE void Idles(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
    if (!inPause) {
        WriteReport(Now());
    }
}

void ProgramMain() {
    dos::WriteCodeWord(&TimerDataSegment, dos::DataSegment());
    dos::KeepOnlyWhatIsNeeded();
    // The tail: "/S" to ask for the next diskette, the program, then its own tail.
    static char program[80];
    static uint8_t tail[128];
    char own[128];
    const uint8_t length = dos::CommandTail(own);
    auto at = [&own](uint8_t i) { return own[i]; };
    uint8_t i = 0;
    while (i < length && at(i) == ' ') {
        ++i;
    }
    if (i + 1 < length && at(i) == '/' && (at(i + 1) == 'S' || at(i + 1) == 's')) {
        swapWanted = true;
        i = static_cast<uint8_t>(i + 2);
        while (i < length && at(i) == ' ') {
            ++i;
        }
    }
    int n = 0;
    while (i < length && at(i) != ' ' && n < 79) {
        program[n++] = at(i++);
    }
    program[n] = 0;
    uint8_t t = 0;
    while (i < length) {
        tail[1 + t++] = static_cast<uint8_t>(at(i++));
    }
    tail[0] = t;
    tail[1 + t] = 13;
    static uint8_t fcb[37] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    static dos::ExecBlock block;
    const uint16_t segment = dos::DataSegment();
    block = {0, dos::Offset(tail), segment, dos::Offset(fcb), segment, dos::Offset(fcb), segment};

    CountOncePerTick(0x34);
    ReadClock(startTicks, startCount);
    Hook(0x15, &PreviousInt15, Int15Hook);
    Hook(0x2F, &PreviousInt2F, Int2FHook);
    const uint16_t error = dos::ExecuteProgram(dos::Offset(program), dos::Offset(&block));
    const uint32_t end = Now();
    dos::SetVector(0x2F, dos::ReadCodeLong(&PreviousInt2F));
    dos::SetVector(0x15, dos::ReadCodeLong(&PreviousInt15));
    CountOncePerTick(0x36);
    if (error == 0) {
        WriteReport(end);
    }
    dosprog::Exit(error == 0 ? 0 : 1);
}
