// The exchange between "setup86 dosbox" and its DOS driver S86DRV.EXE, spelled once for both
// sides. setup86 writes the key script as tokens into KEYS.BIN on the exchange drive; the driver
// writes the screens, its diskette requests and the end of the run there, and setup86 answers a
// request with a file on the diskette drive. Built for DOS and for the host alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace driver {

// A token is three bytes: its kind, then its value low byte first.
enum TokenKind : uint8_t {
    KeyToken = 1,         // value: the keystroke, typed when the installer waits
    KeyAheadToken = 2,    // value: the keystroke, typed at the next pause or wait
    DiskToken = 3,        // value: the diskette to insert (0: none)
    MouseClickToken = 4,  // value: the buttons of the click
    MouseMoveToken = 5,   // value: the cells moved, each plus MoveBias: columns low, rows high
    BreakToken = 6,       // Ctrl+Break, pressed when the installer waits
};
constexpr int TokenBytes = 3;
constexpr int MoveBias = 128;

// The drive setup86 mounts for the exchange; the driver and the exchange files live on it.
constexpr char ExchangeDrive = 'Y';
constexpr char DriverProgram[] = "S86DRV.EXE";
// The driver's command line: NoMouseOption (no mouse driver), FreeDosOption (the version call
// answers as FreeDOS does, with OEM number FDh), BootDriveOption followed by a drive letter (the
// boot drive call, 3305h, answers with that drive) and RowsOption with two digits (the screen
// set to 28, 43 or 50 rows) if wanted, then the installer.
constexpr char NoMouseOption[] = "/N";
constexpr char FreeDosOption[] = "/F";
constexpr char BootDriveOption[] = "/B";
constexpr char RowsOption[] = "/R";
// Each row of a screen set taller holds this and its number, as earlier work on the user's
// screen; the simulated run's taller screen starts the same.
constexpr char EarlierRowText[] = "earlier text on row ";

constexpr char KeysFile[] = "KEYS.BIN";
// Screen dumps (80 cells of character and attribute for each row of the screen, 25 or more):
// NNN.SCR at each key read or diskette change, up to MaxScreenDumps of them, and
// FinalScreenFile at the end.
constexpr char ScreenSuffix[] = ".SCR";
constexpr int MaxScreenDumps = 999;
constexpr char FinalScreenFile[] = "FINAL.SCR";
// "DISK SERIAL": written as SwapWritingFile and renamed into place when whole. setup86 answers
// with SwapAnswerPrefix + SERIAL in the root of the diskette drive once the diskette is in.
constexpr char SwapWritingFile[] = "SWAP.TMP";
constexpr char SwapRequestFile[] = "SWAP.REQ";
constexpr char SwapAnswerPrefix[] = "S86ACK.";
// The installer's exit code in decimal (1000 + the DOS error when it could not start).
constexpr char ExitFile[] = "EXIT.TXT";
// Present when the key script is used up while the installer waits for the user, or when it
// has only paused for a while with a script that cannot go on.
constexpr char ExhaustedFile[] = "EXHAUST.TXT";
// Written at the first BIOS call that a known BIOS fault turns bad: a pause (INT 15h AH=86h)
// whose descriptor table at ES:SI would make a BIOS that runs the wait on into the block move of
// function 87h (DOSBox 0.74) copy memory, or a cursor shape (INT 10h AH=01h) set with AL other
// than the video mode, which some AT BIOSes hang on. One line that says what the call did.
constexpr char UnsafeCallFile[] = "UNSAFE.TXT";

// A file of the exchange drive as a DOS path, "Y:\NAME", built at compile time.
template <size_t N>
struct ExchangePath {
    char text[N + 3];
};
template <size_t N>
constexpr ExchangePath<N> OnExchangeDrive(const char (&name)[N]) {
    ExchangePath<N> path{};
    path.text[0] = ExchangeDrive;
    path.text[1] = ':';
    path.text[2] = '\\';
    for (size_t i = 0; i < N; ++i) {
        path.text[3 + i] = name[i];
    }
    return path;
}

}  // namespace driver
