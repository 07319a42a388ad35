// The installer's one thread of control, from start-up to the closing message.
#pragma once

void StartUp();
void ShowContactBox();
void ShowClosingMessage();
[[noreturn]] void InstallerMain();
