// common/: what every folder of setup86 shares: exit codes and failures, host programs, held
// signals, temporary folders, the DOS programs' place and values read strictly.
//
// Exit codes of setup86 beyond the installer's own (0, 255 and fatal error numbers).
#pragma once

constexpr int ExitRestart = 200;       // the installer restarted the machine
constexpr int ExitScriptUsedUp = 201;  // the key script ran out while the installer waited
constexpr int ExitUsage = 202;         // bad options, files or definitions
constexpr int ExitDosboxFault = 203;   // DOSBox saw the emulated PC fault (setup86 dosbox)
