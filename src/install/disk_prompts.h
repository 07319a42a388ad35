// Asking for diskettes: the installer sees which diskette is in the drive only by whether the
// file it needs is there; the layout block, when the program has one, says which holds it.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Waits in steps of 100 ms, ending early when a key is ready, from the keyboard or the mouse (it
// stays for the next read).
void WaitSeconds(uint16_t seconds);
struct LayoutRecord;

// Whether the diskette in the drive holds the file at path: one of its name and, when laid (its
// layout record) is given, of its size. A file of another size is another diskette's, of
// another product or of another version: a prompt ends on it as on the file, and its caller
// says so (SayWrongDisk) and asks again. The error box is shown from there, where the stack is
// shallower than in the prompt.
bool DiskHolds(const Text& path, const LayoutRecord* laid);
// An error box: "This is not Disk N of TITLE", N the diskette that laid names.
[[gnu::noinline]] void SayWrongDisk(const LayoutRecord& laid);

// Entry n's file is missing: asks for the diskette that the layout block says holds it, or
// without one for the next diskette, until the drive holds it or another of its name (see
// DiskHolds); RunAborted after Esc. On a fixed source (a hard disk, a
// CD-ROM) an error box instead, and InstallFailed.
void DiskSwapPrompt(int n);
// Asks for the diskette holding path unless it is in the drive already (DiskHolds): the one that
// laid (its layout record) names, or without one the next, so disk moves on by one before the
// prompt.
// It ends as DiskSwapPrompt's does. False when the user pressed Esc, or when the source is fixed
// (an error box, and InstallFailed).
bool InsertDiskPrompt(const Text& path, uint8_t& disk, const LayoutRecord* laid = nullptr);
