// What the AUTOEXEC.BAT update notes as it copies the lines, in the console hook's stack.
#pragma once

#include <cstdint>

#include "platform/hook_stack.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/system_file.h"
#include "util/counted_string.h"

// The flags come first, within a byte's displacement of the record's address; they are what
// one writing of the new text finds. The record stays until the update is made, the question
// answered.
struct AutoexecUpdate {
    uint8_t held;  // the definition's lines that the file runs already
    bool pathSeen;
    bool inserted;
    bool changed;
    bool tooLong;
    Text dir;   // in capitals, as the entry field gives it
    Text path;  // of the file in force
};
// Behind the files of the update and the file that AutoexecBatPath reads, as the update keeps
// its notes while it finds the batch file, asks and rewrites it.
constexpr platform::HookStackPlace<AutoexecUpdate> AutoexecUpdatePlace = {
    platform::PlaceBehind(ShellLineSearchPlace, SystemFileUpdatePlace)};
