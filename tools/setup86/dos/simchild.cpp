// SIMCHILD.EXE: a real DOS program that carries out a scripted child, so that the scenarios'
// children do on DOS what they do on the simulated PC. The script ("#!sim-child" and its
// commands) is appended to this program's file; the program reads it from there.
#include <cstdint>

#include "platform/dos/dos_registers.h"
#include "platform/program_entry.h"
#include "tools/setup86/dos/dos_calls.h"

namespace {

using dos::Interrupt;
using dos::Offset;
using dos::Registers;

// ReadScript fills at most 16383 of these bytes, so the closing 0 it adds still fits; a longer
// script is cut there.
constexpr uint16_t ScriptLimit = 16384;
char script[ScriptLimit];
char line[512];
// Unescape leaves its result here, and each call overwrites the one before.
char text[512];

using dosprog::Exit;

// Returns the DOS error code, or 0 on success. Results such as a handle or byte count stay in
// r.ax, so the caller reads them from there.
uint16_t Call(Registers& r) {
    Interrupt<0x21>(r);
    return r.carry ? r.ax : 0;
}

// The program's own path, behind the environment strings.
void OwnPath(char* path) {
    const uint16_t segment = dos::EnvironmentSegment();
    uint16_t offset = dos::ProgramNameOffset(segment);
    int i = 0;
    // Stops at 79 characters because the caller's buffer has 80 bytes and the closing 0 needs one.
    while (i < 79 && dos::PeekByte(segment, offset) != 0) {
        path[i++] = static_cast<char>(dos::PeekByte(segment, offset++));
    }
    path[i] = 0;
}

// Reads the script appended behind the MZ image; returns its length.
uint16_t ReadScript() {
    char path[80];
    OwnPath(path);
    Registers open(0x3D00);
    open.dx = Offset(path);
    if (Call(open) != 0) {
        Exit(250);
    }
    const uint16_t handle = open.ax;
    uint8_t header[32];
    Registers read(0x3F00);
    read.bx = handle;
    read.cx = sizeof header;
    read.dx = Offset(header);
    Call(read);
    const uint16_t lastPage = static_cast<uint16_t>(header[2] | header[3] << 8);
    const uint16_t pages = static_cast<uint16_t>(header[4] | header[5] << 8);
    // The MZ header counts 512-byte pages, the last perhaps partly used; 0 there means it is full.
    // With 3 pages and 100 bytes in the last, the image ends at 1536 - 412 = 1124, where the
    // script begins.
    const uint32_t imageSize = static_cast<uint32_t>(pages) * 512 - (lastPage ? 512 - lastPage : 0);
    Registers seek(0x4200);
    seek.bx = handle;
    seek.cx = static_cast<uint16_t>(imageSize >> 16);
    seek.dx = static_cast<uint16_t>(imageSize & 0xFFFF);
    Call(seek);
    Registers body(0x3F00);
    body.bx = handle;
    body.cx = ScriptLimit - 1;
    body.dx = Offset(script);
    Call(body);
    const uint16_t length = body.ax;
    Registers close(0x3E00);
    close.bx = handle;
    Call(close);
    // Overwrites whatever followed the bytes read, so the text ends where the length says.
    script[length] = 0;
    return length;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// TEXT with \r, \n, \\ and \xHH; returns its length.
uint16_t Unescape(const char* from) {
    // The length is returned because \x00 can put a 0 inside the text. The limit of 511 characters
    // keeps one byte free for the 0, or for the $ that "say" puts in its place.
    uint16_t n = 0;
    for (int i = 0; from[i] != 0 && n < sizeof text - 1; ++i) {
        if (from[i] == '\\' && from[i + 1] != 0) {
            const char next = from[++i];
            if (next == 'r') {
                text[n++] = '\r';
            } else if (next == 'n') {
                text[n++] = '\n';
            } else if (next == 'x' && HexDigit(from[i + 1]) >= 0 && HexDigit(from[i + 2]) >= 0) {
                // \x41 gives 4 * 16 + 1 = 65, an A. The second digit is looked at only when the
                // first is valid, so a text ending in \x is not read past its 0.
                text[n++] = static_cast<char>(HexDigit(from[i + 1]) * 16 + HexDigit(from[i + 2]));
                i += 2;
            } else {
                text[n++] = next;
            }
        } else {
            text[n++] = from[i];
        }
    }
    text[n] = 0;
    return n;
}

// Compares the whole first word: "say" matches "say hi" and a bare "say", but not "saying".
bool Is(const char* word, const char* command) {
    int i = 0;
    for (; command[i] != 0; ++i) {
        if (word[i] != command[i]) {
            return false;
        }
    }
    return word[i] == ' ' || word[i] == 0;
}

// Skips a single space, so further spaces belong to the argument. Without an argument the result
// points at the closing 0 and is an empty string, not null.
const char* Argument(const char* command) {
    while (*command != 0 && *command != ' ') {
        ++command;
    }
    return *command == ' ' ? command + 1 : command;
}

using dosprog::Write;

// With repeatName set, bytes is not used and may be null; count alone sets the size.
void CreateFile(const char* name, const char* bytes, uint32_t count, bool repeatName) {
    const uint16_t handle = dosprog::Create(name);
    if (handle == 0) {
        return;
    }
    if (!repeatName) {
        Write(handle, bytes, static_cast<uint16_t>(count));
    } else {
        // The same content as the simulated PC makes: the name's letters over and over.
        char block[512];
        int length = 0;
        while (name[length] != 0) {
            ++length;
        }
        uint32_t done = 0;
        while (done < count) {
            uint16_t chunk = static_cast<uint16_t>(count - done > 512 ? 512 : count - done);
            for (uint16_t i = 0; i < chunk; ++i) {
                // Counting from done keeps the pattern unbroken across blocks: for A.TXT, 5
                // letters long, the second block starts at letter 512 % 5 = 2, the first T.
                block[i] = name[(done + i) % static_cast<uint32_t>(length)];
            }
            Write(handle, block, chunk);
            done += chunk;
        }
    }
    dosprog::Close(handle);
}

void Run(const char* command) {
    const char* argument = Argument(command);
    if (Is(command, "say")) {
        const uint16_t n = Unescape(argument);
        // Function 09h prints up to a $, not a 0. A $ within the text therefore ends the output
        // early; "putc" and "out" do not have this limit.
        text[n] = '$';
        Registers r(0x0900);
        r.dx = Offset(text);
        Interrupt<0x21>(r);
    } else if (Is(command, "putc")) {
        const uint16_t n = Unescape(argument);
        for (uint16_t i = 0; i < n; ++i) {
            Registers r(0x0200);
            r.dx = static_cast<uint8_t>(text[i]);
            Interrupt<0x21>(r);
        }
    } else if (Is(command, "out") || Is(command, "err")) {
        const uint16_t n = Unescape(argument);
        Write(command[0] == 'o' ? 1 : 2, text, n);
    } else if (Is(command, "ask")) {
        // Function 08h waits for a key and does not echo it.
        Registers r(0x0800);
        Interrupt<0x21>(r);
        const char key = static_cast<char>(r.ax & 0xFF);
        if (*argument != 0) {
            CreateFile(argument, &key, 1, false);
        }
    } else if (Is(command, "make")) {
        char name[80];
        int i = 0;
        while (argument[i] != 0 && argument[i] != ' ' && i < 79) {
            name[i] = argument[i];
            ++i;
        }
        name[i] = 0;
        // Stays 0 when no number follows the name, which makes an empty file.
        uint32_t bytes = 0;
        for (const char* digit = argument + i + (argument[i] == ' ' ? 1 : 0);
             *digit >= '0' && *digit <= '9'; ++digit) {
            bytes = bytes * 10 + static_cast<uint32_t>(*digit - '0');
        }
        CreateFile(name, nullptr, bytes, true);
    } else if (Is(command, "pause")) {
        // The BIOS wait takes microseconds in CX:DX.
        uint32_t microseconds = 0;
        for (const char* digit = argument; *digit >= '0' && *digit <= '9'; ++digit) {
            microseconds = microseconds * 10 + static_cast<uint32_t>(*digit - '0');
        }
        // The script counts in milliseconds: "pause 100" gives 100000, or 186A0h, so CX is 1 and
        // DX is 86A0h. Values up to 4294967 fit in 32 bits.
        microseconds *= 1000;
        // DOSBox 0.74 runs on into the block move of function 87h with the table at ES:SI: its
        // source and destination both name the table itself, so the move changes nothing.
        static uint8_t table[48];
        // A descriptor holds a linear address, so the real-mode segment is multiplied by 16 and
        // the offset added.
        const uint32_t linear = (static_cast<uint32_t>(dos::DataSegment()) << 4) + Offset(table);
        // The source descriptor lies at 10h and the destination at 18h. Both get the same address,
        // so CheckPauseTable in the test driver finds them equal and notes nothing.
        for (int at = 0x10; at <= 0x18; at += 8) {
            const uint8_t descriptor[8] = {0xFF,
                                           0xFF,
                                           static_cast<uint8_t>(linear),
                                           static_cast<uint8_t>(linear >> 8),
                                           static_cast<uint8_t>(linear >> 16),
                                           0x93,
                                           0,
                                           0};
            for (int i = 0; i < 8; ++i) {
                table[at + i] = descriptor[i];
            }
        }
        Registers r(0x8600);
        r.cx = static_cast<uint16_t>(microseconds >> 16);
        r.dx = static_cast<uint16_t>(microseconds & 0xFFFF);
        r.si = Offset(table);
        Interrupt<0x15>(r);
    } else if (Is(command, "exit")) {
        uint8_t code = 0;
        for (const char* digit = argument; *digit >= '0' && *digit <= '9'; ++digit) {
            // Kept to 8 bits at each digit, so 300 ends as 44.
            code = static_cast<uint8_t>(code * 10 + (*digit - '0'));
        }
        Exit(code);
    }
}

}  // namespace

void ProgramMain() {
    const uint16_t length = ReadScript();
    uint16_t i = 0;
    bool first = true;
    // A last line without a line feed is still run, since the end of the script closes it too.
    while (i < length) {
        uint16_t n = 0;
        while (i < length && script[i] != '\n') {
            // Drops carriage returns, so both line endings work. Characters beyond 511 are skipped
            // up to the line feed and do not spill into the next command.
            if (script[i] != '\r' && n < sizeof line - 1) {
                line[n++] = script[i];
            }
            ++i;
        }
        ++i;
        line[n] = 0;
        if (first) {
            first = false;  // the #!sim-child mark
            continue;
        }
        if (n > 0 && line[0] != '#') {
            Run(line);
        }
    }
    // Reached when no "exit" command ended the program earlier.
    Exit(0);
}
