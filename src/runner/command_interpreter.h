// One command at a time for the DOS command interpreter named by COMSPEC.
#pragma once

#include "util/counted_string.h"

// Starts ComSpecPath with the command line as its tail (cut to 126 characters). Neither the
// start's error nor the interpreter's return code is looked at by any caller.
void RunCommand(const Text& commandLine);
