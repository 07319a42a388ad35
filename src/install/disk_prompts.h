// Asking for diskettes: the installer knows which diskette is in the drive only by whether the
// file it needs is there.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Waits in steps of 100 ms, ending early when a keystroke is waiting (it stays in the buffer).
void WaitSeconds(uint16_t seconds);
// Entry n's file is missing: asks for the next diskette; RunAborted after Esc. On a fixed
// source (a hard disk, a CD-ROM) an error box instead, and InstallFailed.
void DiskSwapPrompt(int n);
// Asks for the diskette holding path unless it is in the drive already; the diskette asked for
// is the next one, so disk moves on by one before the prompt. False when the user pressed Esc,
// or when the source is fixed (an error box, and InstallFailed).
bool InsertDiskPrompt(const Text& path, uint8_t& disk);
