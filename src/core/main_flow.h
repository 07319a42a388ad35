// The installer's one thread of control, from start-up to the closing message, and the global
// state it owns.
#pragma once

#include <cstdint>

#include "toolkit/boxes.h"
#include "util/counted_string.h"

extern CountedString<1> SourceDrive;
extern Text TargetDirectory;
extern Text StartDirectory;
extern Text ComSpecPath;
extern Text TitleLine;
extern int32_t FreeBytes;
extern bool OverwriteWithoutAsking;
// The status box of the installation steps and the restart notice.
extern WindowRecord StatusWindow;
extern WindowRecord RestartWindow;

void StartUp();
void DrawTitleBar();
void ShowContactBox();
void ShowClosingMessage();
// Clears the screen to light grey on black, gives back the start-up cursor and exits with 0.
[[noreturn]] void FinishProgram();
[[noreturn]] void InstallerMain();
// The whole program: the toolkit's start-up, then the main flow.
[[noreturn]] void InstallerProgram();
