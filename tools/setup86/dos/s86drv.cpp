// S86DRV.EXE: the test driver of "setup86 dosbox". It runs the installer named on its command
// line as a child and plays the key script of Y:\KEYS.BIN to it with the timing of the
// simulated PC: a key is typed when the installer waits (INT 2Fh AX=1680h), a key typed ahead
// or a diskette change takes effect at the next pause (INT 15h AH=86h) or wait. It writes the
// screen to Y:\NNN.SCR each time the installer reads a key (INT 16h 00h/10h) or a diskette
// change takes effect, asks the host for diskette changes (Y:\SWAP.REQ, answered by
// A:\S86ACK.N), and notes the exit code in Y:\EXIT.TXT and the last screen in Y:\FINAL.SCR,
// and in Y:\UNSAFE.TXT the first BIOS call that a known BIOS fault turns bad.
// The names and the token format are setup86's too: driver_protocol.h.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"
#include "tools/setup86/dos/driver_protocol.h"

extern "C" {
extern uint16_t DriverDataSegment, FreeDosVersion, BootDrive;
extern uint32_t PreviousInt10, PreviousInt16, PreviousInt2F, PreviousInt15, PreviousInt21;
extern uint32_t PauseTable;
void Int10Hook();
void Int16Hook();
void Int2FHook();
void Int15Hook();
void Int21Hook();
void Int33Hook();
uint16_t MouseResult[4];
uint8_t DriverStack[8192];
}

namespace {

using dos::Interrupt;
using dos::Offset;
using dos::Registers;
using dosprog::Close;
using dosprog::Exists;
using dosprog::WriteFile;

using namespace driver;

enum class Blocked { None, KeyRead, DiskLook, MouseSeen };

struct Token {
    uint8_t kind;
    uint16_t value;
};

constexpr int MaxTokens = 2000;
constexpr auto KeysPath = OnExchangeDrive(KeysFile);
constexpr auto FinalScreenPath = OnExchangeDrive(FinalScreenFile);
constexpr auto SwapWritingPath = OnExchangeDrive(SwapWritingFile);
constexpr auto SwapRequestPath = OnExchangeDrive(SwapRequestFile);
constexpr auto ExitPath = OnExchangeDrive(ExitFile);
constexpr auto ExhaustedPath = OnExchangeDrive(ExhaustedFile);
constexpr auto UnsafeCallPath = OnExchangeDrive(UnsafeCallFile);
Token tokens[MaxTokens];
int tokenCount = 0;
int next = 0;
Blocked blocked = Blocked::None;
uint32_t looks = 0;
uint32_t blockedLooks = 0;
uint32_t idleRounds = 0;
// BIOS ticks at the script's last move: a program that only pauses while the script cannot move
// (it is used up, or its next token waits for what never comes) would pause for ever.
uint32_t progressTicks = 0;
constexpr uint32_t PauseLimitTicks = 18 * 6;
int screens = 0;
int swaps = 0;
bool exhausted = false;
// The mouse as the simulated PC has it: a click goes down and up between two reads, so that only
// the press counts of function 5 tell of it; positions come rounded to their text cell; a token
// is seen once the key reader has made a key of it and put the pointer back.
uint16_t mouseX = 320;
uint16_t mouseY = 100;
uint16_t mousePresses[3] = {};
uint32_t placements = 0;
uint32_t blockedPlacements = 0;
uint8_t screen[4000];

void Hook(uint8_t number, uint32_t* previous, void (*hook)()) {
    dos::WriteCodeLong(previous, dos::GetVector(number));
    dos::SetVector(number, dos::CodeAddress(hook));
}

void Unhook(uint8_t number, const uint32_t* previous) {
    dos::SetVector(number, dos::ReadCodeLong(previous));
}

// Every row the BIOS counts, 25 rows of it at a time.
void DumpScreen(const char* name) {
    const uint16_t handle = dosprog::Create(name);
    if (handle == 0) {
        return;
    }
    const uint8_t lastRow = dos::PeekByte(0x40, 0x84);
    const uint16_t cells = static_cast<uint16_t>((lastRow < 24 ? 25 : lastRow + 1) * 80);
    for (uint16_t from = 0; from < cells; from = static_cast<uint16_t>(from + 2000)) {
        const uint16_t count = cells - from < 2000 ? static_cast<uint16_t>(cells - from) : 2000;
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t cell = dos::PeekWord(0xB800, static_cast<uint16_t>((from + i) * 2));
            screen[i * 2] = static_cast<uint8_t>(cell & 0xFF);
            screen[i * 2 + 1] = static_cast<uint8_t>(cell >> 8);
        }
        dosprog::Write(handle, screen, static_cast<uint16_t>(count * 2));
    }
    Close(handle);
}

// The screen as a user leaves it with more rows: 28 in the 14-line font, 43 at 350 scan lines
// in the 8-line font, 50 in the 8-line font; every row holds earlier text.
void SetRows(uint8_t rows) {
    if (rows == 43) {
        Registers lines(0x1201);
        lines.bx = 0x30;
        Interrupt<0x10>(lines);
        Registers mode(0x0003);
        Interrupt<0x10>(mode);
    }
    Registers font(rows == 28 ? 0x1111 : 0x1112);
    Interrupt<0x10>(font);
    for (uint8_t row = 0; row < rows; ++row) {
        char text[80];
        int length = 0;
        for (const char* part = EarlierRowText; *part != 0; ++part) {
            text[length++] = *part;
        }
        length += dosprog::DecimalText(text + length, row + 1u);
        for (int column = 0; column < 80; ++column) {
            const uint8_t ch = column < length ? static_cast<uint8_t>(text[column]) : ' ';
            dos::PokeWord(0xB800, static_cast<uint16_t>((row * 80 + column) * 2),
                          static_cast<uint16_t>(0x0700 | ch));
        }
    }
}

void DumpNumberedScreen() {
    if (screens == MaxScreenDumps) {
        return;  // the names have three digits; setup86 keeps no more screens
    }
    char name[16] = {ExchangeDrive, ':', '\\'};
    ++screens;
    name[3] = static_cast<char>('0' + screens / 100 % 10);
    name[4] = static_cast<char>('0' + screens / 10 % 10);
    name[5] = static_cast<char>('0' + screens % 10);
    for (size_t i = 0; i < sizeof ScreenSuffix; ++i) {
        name[6 + i] = ScreenSuffix[i];
    }
    DumpScreen(name);
}

bool BufferEmpty() {
    return dos::PeekWord(0x40, 0x1A) == dos::PeekWord(0x40, 0x1C);
}

void TypeKey(uint16_t word) {
    Registers r(0x0500);
    r.cx = word;
    Interrupt<0x16>(r);
}

uint32_t Ticks() {
    return dos::PeekWord(0x40, 0x6C) | (static_cast<uint32_t>(dos::PeekWord(0x40, 0x6E)) << 16);
}

// Asks the host for diskette n and waits for its answer on drive A.
void ChangeDiskette(uint16_t n) {
    ++swaps;
    char request[24];
    int length = dosprog::DecimalText(request, n);
    request[length++] = ' ';
    length += dosprog::DecimalText(request + length, static_cast<uint32_t>(swaps));
    WriteFile(SwapWritingPath.text, request, static_cast<uint16_t>(length));
    Registers rename(0x5600);
    rename.dx = Offset(SwapWritingPath.text);
    rename.di = Offset(SwapRequestPath.text);
    Interrupt<0x21>(rename);
    char ack[20] = "A:\\";
    for (size_t i = 0; i + 1 < sizeof SwapAnswerPrefix; ++i) {
        ack[3 + i] = SwapAnswerPrefix[i];
    }
    dosprog::DecimalText(ack + 3 + sizeof SwapAnswerPrefix - 1, static_cast<uint32_t>(swaps));
    const uint32_t start = Ticks();
    while (!Exists(ack) && Ticks() - start < 18 * 20) {
    }
    DumpNumberedScreen();
}

bool Unblocked() {
    if (blocked == Blocked::KeyRead && !BufferEmpty()) {
        return false;
    }
    if (blocked == Blocked::DiskLook && looks == blockedLooks) {
        return false;
    }
    if (blocked == Blocked::MouseSeen && placements == blockedPlacements) {
        return false;
    }
    blocked = Blocked::None;
    progressTicks = Ticks();
    return true;
}

void Start(const Token& token) {
    progressTicks = Ticks();
    if (token.kind == KeyToken) {
        TypeKey(token.value);
    } else if (token.kind == BreakToken) {
        // What the BIOS does for Ctrl+Break.
        asm volatile("int $0x1B" : : : "memory");
    } else if (token.kind == KeyAheadToken) {
        TypeKey(token.value);
        blocked = Blocked::KeyRead;
    } else if (token.kind == DiskToken) {
        ChangeDiskette(token.value);
        blocked = Blocked::DiskLook;
        blockedLooks = looks;
    } else if (token.kind == MouseClickToken) {
        for (int button = 0; button < 3; ++button) {
            mousePresses[button] =
                static_cast<uint16_t>(mousePresses[button] + (token.value >> button & 1));
        }
        blocked = Blocked::MouseSeen;
        blockedPlacements = placements;
    } else if (token.kind == MouseMoveToken) {
        int x = mouseX + (static_cast<int>(token.value & 0xFF) - MoveBias) * 8;
        int y = mouseY + (static_cast<int>(token.value >> 8) - MoveBias) * 8;
        mouseX = static_cast<uint16_t>(x < 0 ? 0 : (x > 639 ? 639 : x));
        mouseY = static_cast<uint16_t>(y < 0 ? 0 : (y > 199 ? 199 : y));
        blocked = Blocked::MouseSeen;
        blockedPlacements = placements;
    }
}

void Exhausted() {
    if (!exhausted) {
        exhausted = true;
        DumpScreen(FinalScreenPath.text);
        WriteFile(ExhaustedPath.text, "used up", 7);
    }
}

void PausedWithoutMove() {
    const uint32_t now = Ticks();
    // The tick count starts again from 0 at midnight.
    if (now < progressTicks) {
        progressTicks = now;
    }
    if (now - progressTicks > PauseLimitTicks) {
        Exhausted();
    }
}

void OnWait() {
    bool moved = false;
    if (blocked != Blocked::None) {
        if (!Unblocked()) {
            if (++idleRounds > 20000) {
                Exhausted();
            }
            return;
        }
        moved = true;
    }
    if (next < tokenCount) {
        Start(tokens[next++]);
        idleRounds = 0;
        return;
    }
    if (!moved && BufferEmpty()) {
        Exhausted();
    }
}

// A linear address of a descriptor as DOSBox 0.74's block move reads it: 24 bits, and the
// byte after them for bits 24 to 31.
uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
    const auto byte = [&](int at) {
        return static_cast<uint32_t>(dos::PeekByte(segment, static_cast<uint16_t>(offset + at)));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(4) << 24;
}

// The first BIOS call that a known BIOS fault turns bad is noted for setup86, in one line.
bool unsafeCallNoted = false;
char unsafeCall[96];
int unsafeCallLength = 0;

void Say(const char* part) {
    while (*part != 0) {
        unsafeCall[unsafeCallLength++] = *part++;
    }
}

void SayNumber(uint32_t value) {
    unsafeCallLength += dosprog::DecimalText(unsafeCall + unsafeCallLength, value);
}

void NoteUnsafeCall() {
    unsafeCallNoted = true;
    WriteFile(UnsafeCallPath.text, unsafeCall, static_cast<uint16_t>(unsafeCallLength));
}

// A wait must not hand DOSBox 0.74 a block move that changes memory: CX * 2 bytes copied from
// the source of the table at ES:SI to its destination.
void CheckPauseTable(uint16_t cx) {
    if (cx == 0 || unsafeCallNoted) {
        return;
    }
    const uint32_t table = dos::ReadCodeLong(&PauseTable);
    const uint16_t segment = static_cast<uint16_t>(table >> 16);
    const uint16_t offset = static_cast<uint16_t>(table & 0xFFFF);
    const uint32_t source = LinearAddress(segment, static_cast<uint16_t>(offset + 0x12));
    const uint32_t destination = LinearAddress(segment, static_cast<uint16_t>(offset + 0x1A));
    if (source == destination) {
        return;
    }
    Say("a wait (INT 15h AH=86h) names a block move of ");
    SayNumber(static_cast<uint32_t>(cx) * 2);
    Say(" bytes from ");
    SayNumber(source);
    Say(" to ");
    SayNumber(destination);
    NoteUnsafeCall();
}

void OnPause() {
    if (blocked != Blocked::None && !Unblocked()) {
        PausedWithoutMove();
    } else if (next < tokenCount && tokens[next].kind != KeyToken) {
        Start(tokens[next++]);
    } else if (blocked == Blocked::None) {
        PausedWithoutMove();
    }
}

void ReadKeys() {
    Registers open(0x3D00);
    open.dx = Offset(KeysPath.text);
    Interrupt<0x21>(open);
    if (open.carry) {
        return;
    }
    static uint8_t bytes[MaxTokens * TokenBytes];
    Registers read(0x3F00);
    read.bx = open.ax;
    read.cx = sizeof bytes;
    read.dx = Offset(bytes);
    Interrupt<0x21>(read);
    tokenCount = read.ax / TokenBytes;
    for (int i = 0; i < tokenCount; ++i) {
        const uint8_t* token = bytes + i * TokenBytes;
        tokens[i] = {token[0], static_cast<uint16_t>(token[1] | token[2] << 8)};
    }
    Close(open.ax);
}

}  // namespace

// Some AT BIOSes hang when the cursor shape is set with AL other than the current video mode.
extern "C" ASM_LINKAGE void OnInt10(uint16_t ax, uint16_t, uint16_t, uint16_t, uint16_t) {
    const uint8_t mode = dos::PeekByte(0x40, 0x49);
    if ((ax >> 8) == 0x01 && (ax & 0xFF) != mode && !unsafeCallNoted) {
        Say("a cursor shape (INT 10h AH=01h) set with AL ");
        SayNumber(ax & 0xFF);
        Say(" in video mode ");
        SayNumber(mode);
        NoteUnsafeCall();
    }
}

extern "C" ASM_LINKAGE void OnInt16(uint16_t ax, uint16_t, uint16_t, uint16_t, uint16_t) {
    const uint8_t function = static_cast<uint8_t>(ax >> 8);
    if (function == 0x00 || function == 0x10) {
        DumpNumberedScreen();
    }
}

extern "C" ASM_LINKAGE void OnInt2F(uint16_t ax, uint16_t, uint16_t, uint16_t, uint16_t) {
    if (ax == 0x1680) {
        OnWait();
    }
}

extern "C" ASM_LINKAGE void OnInt15(uint16_t ax, uint16_t, uint16_t cx, uint16_t, uint16_t) {
    if ((ax >> 8) == 0x86) {
        CheckPauseTable(cx);
        OnPause();
    }
}

extern "C" ASM_LINKAGE void OnInt33(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    MouseResult[0] = ax;
    MouseResult[1] = bx;
    MouseResult[2] = cx;
    MouseResult[3] = dx;
    switch (ax) {
        case 0x0000:
            mouseX = 320;
            mouseY = 100;
            mousePresses[0] = mousePresses[1] = mousePresses[2] = 0;
            MouseResult[0] = 0xFFFF;
            MouseResult[1] = 2;
            break;
        case 0x0003:
        case 0x0005:
            MouseResult[0] = 0;
            MouseResult[1] = 0;
            if (ax == 0x0005) {
                const uint16_t button = bx > 2 ? 2 : bx;
                MouseResult[1] = mousePresses[button];
                mousePresses[button] = 0;
            }
            MouseResult[2] = static_cast<uint16_t>(mouseX & ~7);
            MouseResult[3] = static_cast<uint16_t>(mouseY & ~7);
            break;
        case 0x0004:
            if (blocked == Blocked::MouseSeen) {
                DumpNumberedScreen();
            }
            mouseX = cx;
            mouseY = dx;
            ++placements;
            break;
        default:
            break;
    }
}

// A request that names a path on drive A is a look at the drive.
extern "C" ASM_LINKAGE void OnInt21(uint16_t ax, uint16_t, uint16_t, uint16_t dx,
                                    uint16_t callerDs) {
    const uint8_t function = static_cast<uint8_t>(ax >> 8);
    if (function == 0x3C || function == 0x3D || function == 0x41 || function == 0x43 ||
        function == 0x4E || function == 0x39 || function == 0x3A || function == 0x3B ||
        function == 0x56 || function == 0x4B) {
        const uint8_t drive = dos::PeekByte(callerDs, dx);
        if ((drive == 'A' || drive == 'a') &&
            dos::PeekByte(callerDs, static_cast<uint16_t>(dx + 1)) == ':') {
            ++looks;
        }
    }
}

void ProgramMain() {
    dos::WriteCodeWord(&DriverDataSegment, dos::DataSegment());
    // Memory beyond the driver's own goes back to DOS for the installer.
    dos::KeepOnlyWhatIsNeeded();
    ReadKeys();
    progressTicks = Ticks();
    // The tail: NoMouseOption for no mouse driver, FreeDosOption for FreeDOS's version answer,
    // BootDriveOption and a letter for the boot drive's, RowsOption and two digits for a taller
    // screen, then the program to run.
    char program[80];
    char own[128];
    const uint8_t length = dos::CommandTail(own);
    int n = 0;
    bool mouse = true;
    for (uint8_t i = 0; i < length && n < 79; ++i) {
        const char ch = own[i];
        if (ch == NoMouseOption[0] && i + 1 < length) {
            mouse = mouse && own[i + 1] != NoMouseOption[1];
            if (own[i + 1] == FreeDosOption[1]) {
                dos::WriteCodeWord(&FreeDosVersion, 1);
            }
            if (own[i + 1] == RowsOption[1] && i + 3 < length) {
                SetRows(static_cast<uint8_t>((own[i + 2] - '0') * 10 + (own[i + 3] - '0')));
                i = static_cast<uint8_t>(i + 2);
            } else if (own[i + 1] == BootDriveOption[1] && i + 2 < length) {
                dos::WriteCodeWord(&BootDrive, static_cast<uint16_t>((own[i + 2] & 0x1F)));
                ++i;
            }
            ++i;
        } else if (ch != ' ') {
            program[n++] = ch;
        }
    }
    program[n] = 0;
    const uint32_t previousMouse = dos::GetVector(0x33);
    dos::SetVector(0x33, mouse ? dos::CodeAddress(Int33Hook) : 0);
    Hook(0x10, &PreviousInt10, Int10Hook);
    Hook(0x16, &PreviousInt16, Int16Hook);
    Hook(0x2F, &PreviousInt2F, Int2FHook);
    Hook(0x15, &PreviousInt15, Int15Hook);
    Hook(0x21, &PreviousInt21, Int21Hook);
    static uint8_t tail[2] = {0, 13};
    static uint8_t fcb[37] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    static dos::ExecBlock block;
    const uint16_t segment = dos::DataSegment();
    block = {0, Offset(tail), segment, Offset(fcb), segment, Offset(fcb), segment};
    const uint16_t error = dos::ExecuteProgram(Offset(program), Offset(&block));
    Unhook(0x21, &PreviousInt21);
    Unhook(0x15, &PreviousInt15);
    Unhook(0x2F, &PreviousInt2F);
    Unhook(0x16, &PreviousInt16);
    Unhook(0x10, &PreviousInt10);
    dos::SetVector(0x33, previousMouse);
    Registers code(0x4D00);
    Interrupt<0x21>(code);
    char text[16];
    const int digits = error != 0 ? dosprog::DecimalText(text, 1000u + error)
                                  : dosprog::DecimalText(text, code.ax & 0xFF);
    if (!exhausted) {
        DumpScreen(FinalScreenPath.text);
    }
    WriteFile(ExitPath.text, text, static_cast<uint16_t>(digits));
    dosprog::Exit(0);
}
