// The restart offered at the end: the installation diskette comes out (or a key passes the
// wait, and Esc returns to DOS instead), then the machine starts again through the BIOS.
#pragma once

void OfferRestart();
[[noreturn]] void RestartComputer();
// The last used entry's file is on the source drive (in its current directory).
bool InstallDiskInDrive();
