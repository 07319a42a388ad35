// The installer's one thread of control, from start-up to the closing message.
#pragma once

void StartUp();
void ShowContactBox();
void ShowClosingMessage();
// Clears the screen to light grey on black, gives back the start-up cursor and exits with 0.
[[noreturn]] void FinishProgram();
[[noreturn]] void InstallerMain();
