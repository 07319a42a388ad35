// The start of a small DOS program that needs none of the platform's set-up (the vectors, the
// console, the memory it gives back): straight to the program's entry.
#include "platform/program_entry.h"

extern "C" [[noreturn]] void DosProgramStart() {
    ProgramMain();
}
