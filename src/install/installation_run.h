// The run over the file table: each entry's question, loading, and the steps of its kind.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

extern uint8_t UsedEntryCount;
extern bool RunAborted;
extern int16_t UnpackResult;
extern bool InstallFailed;
extern uint8_t DiskNumber;
extern Text SubdirPath;

void InstallationRun();
// The status box of the installation steps with text in it, its leading label written again
// in labelAttr (the status colour with the blink bit, as a rule).
void ShowStatus(const Text& text, const Text& label, uint8_t labelAttr);
// SubdirPath for entry n: empty for a blank sub-directory, else a backslash and the name.
void SetSubdirPath(int n);
