// Bringing an entry's file from the source diskette into its directory, under the installation
// header.
#pragma once

#include <cstdint>

#include "platform/hook_stack.h"
#include "util/counted_string.h"

struct ProofWork;

// Copies entry n's file into its directory; a copy that is missing or cut short afterwards is
// reported in an error box and ends the run as a failed installation (InstallFailed).
void LoadFromSource(int n);
// Where the proof of the copied file works, in the console hook's stack.
constexpr platform::HookStackPlace<ProofWork> CopiedFileProofPlace = {0};
// The disk filled up while name (in the current directory) was written: what came of it is
// deleted, an error box says that the disk is full (area as ErrorBox takes it), and the
// installation has failed (InstallFailed).
void FailDiskFull(const Text& name, const char* area);
// Whether a copy command brought the source file into the current directory whole: a file of
// its name there, as long as the source. When not, the installation has failed: on a disk with
// less room than the file, through FailDiskFull; else an error box "Error - Cannot copy NAME"
// says so (area as ErrorBox takes it), and InstallFailed.
bool CopiedWhole(const Text& source, const Text& name, const char* area);
// Changes to entry n's target directory (EntryDirectory).
void ChangeToEntryDirectory(int n);
