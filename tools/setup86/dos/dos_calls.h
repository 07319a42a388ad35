// DOS calls of the small DOS programs (SIMCHILD, S86DRV and SFX here, MEMPROBE and TYPEKEYS
// of the tests), on the data segment's offsets like the rest of the DOS build.
#pragma once

#include <cstdint>

#include "platform/dos/dos_registers.h"

namespace dosprog {

[[noreturn]] inline void Exit(uint8_t code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}

// The handle of the created file, 0 when it cannot be created.
inline uint16_t Create(const char* name) {
    dos::Registers r(0x3C00);
    r.dx = dos::Offset(name);
    dos::Interrupt<0x21>(r);
    return r.carry ? 0 : r.ax;
}

inline void Write(uint16_t handle, const void* bytes, uint16_t count) {
    dos::Registers r(0x4000);
    r.bx = handle;
    r.cx = count;
    r.dx = dos::Offset(bytes);
    dos::Interrupt<0x21>(r);
}

inline void Close(uint16_t handle) {
    dos::Registers r(0x3E00);
    r.bx = handle;
    dos::Interrupt<0x21>(r);
}

inline void WriteFile(const char* name, const void* bytes, uint16_t count) {
    const uint16_t handle = Create(name);
    if (handle != 0) {
        Write(handle, bytes, count);
        Close(handle);
    }
}

inline bool Exists(const char* name) {
    dos::Registers r(0x4300);
    r.dx = dos::Offset(name);
    dos::Interrupt<0x21>(r);
    return !r.carry;
}

// The value in decimal, zero-terminated; returns its length.
inline int DecimalText(char* out, uint32_t value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 0;
    while (count > 0) {
        out[length++] = digits[--count];
    }
    out[length] = 0;
    return length;
}

}  // namespace dosprog
