// Software interrupts of real-mode DOS and the BIOS with the registers in a record. The data
// of this program lives in one segment (DS = ES = SS), so pointers are offsets in it and the
// segment registers are never passed; the few far addresses are handled where they are used.
#pragma once

#include <cstdint>

namespace dos {

struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    bool carry = false;
};

// BIOS code may use BP, so it is kept around the call.
template <uint8_t Number>
inline void Interrupt(Registers& r) {
    asm volatile("push %%ebp\n\tint %[number]\n\tpop %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                   "=@ccc"(r.carry)
                 : [number] "i"(Number)
                 : "memory", "cc");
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

// The program's segment prefix, noted by the start-up code.
extern "C" uint16_t ProgramSegmentPrefix;

}  // namespace dos
