// Software interrupts of real-mode DOS and the BIOS with the registers in a record. The data
// of this program lives in one segment (DS = ES = SS), so pointers are offsets in it and the
// segment registers are never passed; the few far addresses are handled where they are used.
#pragma once

#include <cstdint>

// Functions called from assembly code, and assembly routines called from C++, take their
// arguments on the stack, and the caller removes them, whatever convention the compiler uses for
// the rest.
#define ASM_LINKAGE [[gnu::regparm(0), gnu::cdecl]]

namespace dos {

struct Registers {
    // The function in AX, the rest zero; one call instead of the same stores at each of the
    // many calls.
    [[gnu::noinline]] constexpr explicit Registers(uint16_t function)
        : ax(function), bx(0), cx(0), dx(0), si(0), di(0), carry(false) {}
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t si;
    uint16_t di;
    bool carry;
};

// The one register record of the platform's interrupt calls (INSTALL.EXE's, and the file
// calls of the self-extracting archive's program), at a fixed place that each call addresses
// directly instead of a record in its frame; the small programs' own calls, a resident
// driver's among them, keep theirs in the frame. A call starts it, sets what it passes, calls
// the interrupt and reads what it needs before the next call. The only code that breaks into
// the program and calls interrupts, a child's console requests in the console hook, runs while
// the program waits in the child's EXEC, which passes its registers without the record.
extern Registers CallRegisters;

// The record with the function in AX, the rest zero, stored in place (a constructed record
// would be copied).
[[gnu::noinline]] inline Registers& StartRegisters(uint16_t function) {
    Registers& r = CallRegisters;
    r.ax = function;
    r.bx = r.cx = r.dx = r.si = r.di = 0;
    r.carry = false;
    return r;
}

// One body for every software interrupt called, with the number in a register: its stub (INT n,
// RET) is found by the number in the stub's own code, before the registers are loaded from the
// record. BIOS code may use BP, so it is kept around the call.
[[gnu::noinline]] inline void InterruptByNumber(Registers& r, uint32_t number) {
    static_assert(__builtin_offsetof(Registers, bx) == 2 &&
                  __builtin_offsetof(Registers, di) == 10 &&
                  __builtin_offsetof(Registers, carry) == 12);
    Registers* record = &r;
    asm volatile(
        "pushl %%ebp\n\t"
        "movw $1f, %%bp\n"
        "0:\n\t"
        "cmpb %%dl, %%cs:1(%%bp)\n\t"
        "je 2f\n\t"
        "addw $3, %%bp\n\t"
        "jmp 0b\n"
        "1:\n\t"
        "int $0x21\n\tretw\n\t"
        "int $0x10\n\tretw\n\t"
        "int $0x16\n\tretw\n\t"
        "int $0x33\n\tretw\n\t"
        "int $0x15\n\tretw\n\t"
        "int $0x2F\n\tretw\n"
        "2:\n\t"
        "pushl %%edi\n\t"
        "movw (%%di), %%ax\n\t"
        "movw 2(%%di), %%bx\n\t"
        "movw 4(%%di), %%cx\n\t"
        "movw 6(%%di), %%dx\n\t"
        "movw 8(%%di), %%si\n\t"
        "movw 10(%%di), %%di\n\t"
        "callw *%%bp\n\t"
        "xchgl %%edi, (%%esp)\n\t"
        "setc 12(%%di)\n\t"
        "movw %%ax, (%%di)\n\t"
        "movw %%bx, 2(%%di)\n\t"
        "movw %%cx, 4(%%di)\n\t"
        "movw %%dx, 6(%%di)\n\t"
        "movw %%si, 8(%%di)\n\t"
        "popl %%eax\n\t"
        "movw %%ax, 10(%%di)\n\t"
        "popl %%ebp"
        : "+D"(record), "+d"(number)
        :
        : "eax", "ebx", "ecx", "esi", "memory", "cc");
}

template <uint8_t Number>
inline void Interrupt(Registers& r) {
    static_assert(Number == 0x10 || Number == 0x15 || Number == 0x16 || Number == 0x21 ||
                      Number == 0x2F || Number == 0x33,
                  "every interrupt called needs its stub in InterruptByNumber");
    // A byte move of the number: GCC would set the whole register, in five bytes.
    uint32_t number;
    asm("movb %1, %b0" : "=d"(number) : "i"(Number));
    InterruptByNumber(r, number);
}

inline void Out(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline uint8_t In(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline uint16_t Offset(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

inline uint16_t DataSegment() {
    uint16_t segment;
    asm volatile("mov %%ds, %0" : "=r"(segment));
    return segment;
}

inline uint16_t CodeSegment() {
    uint16_t segment;
    asm volatile("mov %%cs, %0" : "=r"(segment));
    return segment;
}

// Far memory, one byte or word at a time.
inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("pushw %%es\n\tmov %1, %%es\n\tmovb %%es:(%%bx), %0\n\tpopw %%es"
                 : "=q"(value)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("pushw %%es\n\tmov %1, %%es\n\tmovw %%es:(%%bx), %0\n\tpopw %%es"
                 : "=r"(value)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("pushw %%es\n\tmov %0, %%es\n\tmovw %2, %%es:(%%bx)\n\tpopw %%es"
                 :
                 : "r"(segment), "b"(offset), "r"(value)
                 : "memory");
}

// The program's segment prefix and the top of its stack, noted by the start-up code.
extern "C" uint16_t ProgramSegmentPrefix;
extern "C" uint16_t StackTop;

// The environment block of this program, and the offset in it of the program's own path:
// behind the strings' closing zero and a count word (DOS 3 and later).
inline uint16_t EnvironmentSegment() {
    return PeekWord(ProgramSegmentPrefix, 0x2C);
}

inline uint16_t ProgramNameOffset(uint16_t environment) {
    uint16_t offset = 0;
    while (PeekByte(environment, offset) != 0) {
        while (PeekByte(environment, offset) != 0) {
            ++offset;
        }
        ++offset;
    }
    return static_cast<uint16_t>(offset + 3);
}

// The command tail DOS gave this program (its length at 80h of the segment prefix, its text
// behind it), copied into out with a closing zero; the length copied. DOS gives at most 127.
inline uint8_t CommandTail(char (&out)[128]) {
    uint8_t length = PeekByte(ProgramSegmentPrefix, 0x80);
    if (length > sizeof out - 1) {
        length = sizeof out - 1;
    }
    // One string move from the segment prefix, with DS on it for the move.
    char* to = out;
    uintptr_t from = 0x81;
    uintptr_t count = length;
    asm volatile("pushw %%ds\n\tmov %[segment], %%ds\n\trep movsb\n\tpopw %%ds"
                 : "+D"(to), "+S"(from), "+c"(count)
                 : [segment] "r"(ProgramSegmentPrefix)
                 : "memory");
    *to = 0;
    return length;
}

// Cells in the code segment, which the interrupt handlers reach whatever DS holds.
inline void WriteCodeWord(uint16_t* cell, uint16_t value) {
    asm volatile("movw %1, %%cs:(%%bx)" : : "b"(Offset(cell)), "r"(value) : "memory");
}

inline void WriteCodeLong(uint32_t* cell, uint32_t value) {
    WriteCodeWord(reinterpret_cast<uint16_t*>(cell), static_cast<uint16_t>(value & 0xFFFF));
    WriteCodeWord(reinterpret_cast<uint16_t*>(cell) + 1, static_cast<uint16_t>(value >> 16));
}

inline uint32_t ReadCodeLong(const uint32_t* cell) {
    uint16_t low;
    uint16_t high;
    asm volatile("movw %%cs:(%%bx), %0\n\tmovw %%cs:2(%%bx), %1"
                 : "=&r"(low), "=&r"(high)
                 : "b"(Offset(cell))
                 : "memory");
    return (static_cast<uint32_t>(high) << 16) | low;
}

// Interrupt vectors as segment:offset in one long, segment high (DOS functions 35h and 25h).
inline uint32_t GetVector(uint8_t number) {
    uint16_t offset;
    uint16_t segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %1\n\tpopw %%es"
                 : "=b"(offset), "=r"(segment)
                 : "a"(static_cast<uint16_t>(0x3500 | number))
                 : "memory", "cc");
    return (static_cast<uint32_t>(segment) << 16) | offset;
}

inline void SetVector(uint8_t number, uint32_t vector) {
    asm volatile("pushw %%ds\n\tmov %1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(static_cast<uint16_t>(0x2500 | number)),
                   "r"(static_cast<uint16_t>(vector >> 16)),
                   "d"(static_cast<uint16_t>(vector & 0xFFFF))
                 : "memory", "cc");
}

// The far address of a handler in this program's code segment.
inline uint32_t CodeAddress(void (*handler)()) {
    return (static_cast<uint32_t>(CodeSegment()) << 16) |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
}

// DOS function 4Ah for this program's block: up to the top of its stack, so that the programs
// it starts get all the rest.
inline void KeepOnlyWhatIsNeeded() {
    const uint16_t paragraphs =
        static_cast<uint16_t>(DataSegment() - ProgramSegmentPrefix + (StackTop + 15) / 16);
    asm volatile("pushw %%es\n\tmov %1, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4A00)), "r"(ProgramSegmentPrefix), "b"(paragraphs)
                 : "memory", "cc");
}

// DOS function 4B00h, keeping the caller's stack, which older DOS versions lose: 0, or the
// DOS error of the start.
extern "C" ASM_LINKAGE uint16_t ExecuteProgram(uint16_t path, uint16_t block);

// The parameter block of function 4B00h.
struct ExecBlock {
    uint16_t environment;  // 0: the caller's own
    uint16_t tailOffset;
    uint16_t tailSegment;
    uint16_t fcb1Offset;
    uint16_t fcb1Segment;
    uint16_t fcb2Offset;
    uint16_t fcb2Segment;
};

}  // namespace dos
