// The installer's ends: its exit codes, and the way out that every end but the restart and
// Ctrl+Break takes.
#pragma once

#include <cstdint>

// Beside these: 0 for a complete installation, 255 for Ctrl+Break and a fatal I/O error's DOS
// number. The start-up's two are written in its assembly.
constexpr uint8_t ExitNeedsProcessor = 210;  // older than an 80386
constexpr uint8_t ExitNeedsDos = 211;        // DOS older than 3.0
constexpr uint8_t ExitInstallFailed = 212;   // a file missing or damaged, a full disk, a check
constexpr uint8_t ExitInstallAborted = 213;  // the user gave up: Esc at the target or a diskette

// Clears the screen to light grey on black and gives back the start-up cursor.
void RestoreScreen();
// RestoreScreen, then the program's end.
[[noreturn]] void FinishProgram(uint8_t code);
// The user back in the drive and directory of the start; after a failed or aborted
// installation (code not 0) the directories it made and left empty are removed. Then
// FinishProgram.
[[noreturn]] void ReturnToStart(uint8_t code);
