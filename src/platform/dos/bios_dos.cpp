// BIOS video, keyboard, the mouse driver, delays and the speaker.
#include <cstddef>

#include "platform/bios_keyboard.h"
#include "platform/dos/dos_registers.h"
#include "platform/dos/dos_state.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

// Function 01h or 11h: ZF clear when a keystroke waits.
template <uint8_t Function>
bool KeyWaiting(uint16_t* key) {
    uint16_t ax = static_cast<uint16_t>(Function << 8);
    bool empty = false;
    asm volatile("push %%ebp\n\tint $0x16\n\tpop %%ebp" : "+a"(ax), "=@ccz"(empty) : : "cc");
    *key = ax;
    return !empty;
}

// The descriptor table of INT 15h function 87h (ES:SI): two unused descriptors, then those of
// the source and the destination of the block move, then two the BIOS fills in.
struct Descriptor {
    uint16_t limit;
    uint8_t base[3];  // bits 0 to 23 of the linear address
    uint8_t access;
    uint8_t limitHigh;
    uint8_t baseHigh;  // bits 24 to 31 (DOSBox reads them one byte early, where this is 0 too)
};

struct BlockMoveTable {
    Descriptor unused[2];
    Descriptor source;
    Descriptor destination;
    Descriptor bios[2];
};

static_assert(sizeof(Descriptor) == 8 && sizeof(BlockMoveTable) == 0x30);
static_assert(offsetof(BlockMoveTable, source) + 2 == 0x12);
static_assert(offsetof(BlockMoveTable, destination) + 2 == 0x1A);

BlockMoveTable harmlessBlockMove;

uint32_t BiosTicks() {
    return (static_cast<uint32_t>(dos::PeekWord(0x0040, 0x006E)) << 16) |
           dos::PeekWord(0x0040, 0x006C);
}

}  // namespace

namespace platform {

// AL holds the current video mode (from the BIOS data area): some AT BIOSes hang otherwise.
void VideoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    dos::Registers& r =
        dos::StartRegisters(static_cast<uint16_t>(0x0100 | dos::PeekByte(0x0040, 0x0049)));
    r.cx = static_cast<uint16_t>(startLine << 8 | endLine);
    dos::Interrupt<0x10>(r);
}

VideoRows VideoGetRows() {
    const uint16_t rows = dos::PeekWord(0x0040, 0x0084);
    return {static_cast<uint8_t>(rows & 0xFF), static_cast<uint8_t>(rows >> 8)};
}

void VideoLoadRomFont(uint8_t height) {
    dos::Interrupt<0x10>(dos::StartRegisters(height == 8 ? 0x1112 : 0x1111));
}

uint16_t BiosReadKey() {
    dos::CheckBreak();
    dos::Registers& r = dos::StartRegisters(0x0000);
    dos::Interrupt<0x16>(r);
    dos::CheckBreak();
    return r.ax;
}

bool BiosKeyWaiting(uint16_t* key) {
    dos::CheckBreak();
    return KeyWaiting<0x01>(key);
}

uint8_t BiosShiftFlags() {
    dos::Registers& r = dos::StartRegisters(0x0200);
    dos::Interrupt<0x16>(r);
    return static_cast<uint8_t>(r.ax & 0xFF);
}

uint16_t BiosReadEnhancedKey() {
    dos::CheckBreak();
    dos::Registers& r = dos::StartRegisters(0x1000);
    dos::Interrupt<0x16>(r);
    dos::CheckBreak();
    return r.ax;
}

bool BiosEnhancedKeyWaiting(uint16_t* key) {
    dos::CheckBreak();
    return KeyWaiting<0x11>(key);
}

uint8_t BiosExtendedShiftFlags(uint8_t preload) {
    dos::Registers& r = dos::StartRegisters(static_cast<uint16_t>(0x1200 | preload));
    dos::Interrupt<0x16>(r);
    return static_cast<uint8_t>(r.ax & 0xFF);
}

uint16_t MouseVectorOffset() {
    return dos::PeekWord(0x0000, 0x00CC);
}

uint16_t MouseReset() {
    dos::Registers& r = dos::StartRegisters(0x0000);
    dos::Interrupt<0x33>(r);
    return r.ax;
}

void MouseGetState(uint16_t* buttons, uint16_t* x, uint16_t* y) {
    dos::Registers& r = dos::StartRegisters(0x0003);
    dos::Interrupt<0x33>(r);
    *buttons = r.bx;
    *x = r.cx;
    *y = r.dx;
}

uint16_t MousePresses(uint16_t button) {
    dos::Registers& r = dos::StartRegisters(0x0005);
    r.bx = button;
    dos::Interrupt<0x33>(r);
    return r.bx;
}

void MouseSetPosition(uint16_t x, uint16_t y) {
    dos::Registers& r = dos::StartRegisters(0x0004);
    r.cx = x;
    r.dx = y;
    dos::Interrupt<0x33>(r);
}

void MouseSetMickeyRatio(uint16_t horizontal, uint16_t vertical) {
    dos::Registers& r = dos::StartRegisters(0x000F);
    r.cx = horizontal;
    r.dx = vertical;
    dos::Interrupt<0x33>(r);
}

// The AT BIOS wait (INT 15h function 86h) counts microseconds; where it is missing, the
// 18.2 Hz tick count of the BIOS data area stands in. DOSBox 0.74 runs function 86h on into
// function 87h, the extended-memory block move, which then copies CX * 2 bytes between the two
// addresses that the descriptor table at ES:SI names. So ES:SI names a table whose source and
// destination are both its own first bytes: that copy changes nothing, and a BIOS without the
// fault never looks at the table.
void DelayMilliseconds(uint16_t milliseconds) {
    const uint32_t microseconds = static_cast<uint32_t>(milliseconds) * 1000;
    const uint32_t scratch =
        (static_cast<uint32_t>(dos::DataSegment()) << 4) + dos::Offset(&harmlessBlockMove);
    harmlessBlockMove = {};
    Descriptor* const moved[] = {&harmlessBlockMove.source, &harmlessBlockMove.destination};
    for (Descriptor* descriptor : moved) {
        descriptor->limit = 0xFFFF;
        descriptor->base[0] = static_cast<uint8_t>(scratch & 0xFF);
        descriptor->base[1] = static_cast<uint8_t>((scratch >> 8) & 0xFF);
        descriptor->base[2] = static_cast<uint8_t>((scratch >> 16) & 0xFF);
        descriptor->access = 0x93;  // present, writable data
    }
    dos::Registers& r = dos::StartRegisters(0x8600);
    r.cx = static_cast<uint16_t>(microseconds >> 16);
    r.dx = static_cast<uint16_t>(microseconds & 0xFFFF);
    r.si = dos::Offset(&harmlessBlockMove);
    dos::Interrupt<0x15>(r);
    if (!r.carry) {
        return;
    }
    const uint32_t ticks = (static_cast<uint32_t>(milliseconds) * 182 + 9999) / 10000;
    const uint32_t start = BiosTicks();
    while (BiosTicks() - start < ticks) {
        IdleWait(WaitReason::Key);
    }
}

void SpeakerOn(uint16_t hertz) {
    if (hertz < 19) {
        hertz = 19;
    }
    const uint16_t divisor = static_cast<uint16_t>(1193180u / hertz);
    dos::Out(0x43, 0xB6);
    dos::Out(0x42, static_cast<uint8_t>(divisor & 0xFF));
    dos::Out(0x42, static_cast<uint8_t>(divisor >> 8));
    dos::Out(0x61, static_cast<uint8_t>(dos::In(0x61) | 3));
}

void SpeakerOff() {
    dos::Out(0x61, static_cast<uint8_t>(dos::In(0x61) & 0xFC));
}

// Gives the time slice away under multitaskers (INT 2Fh AX=1680h).
void IdleWait(WaitReason /*reason*/) {
    dos::Registers& r = dos::StartRegisters(0x1680);
    dos::Interrupt<0x2F>(r);
}

}  // namespace platform
