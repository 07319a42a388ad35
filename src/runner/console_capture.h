// Child programs run with their console output drawn into one screen line and their key
// questions answered with 'Y'.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Where the child's output goes and how far it has come along the line.
struct CaptureStateRecord {
    uint16_t CaptureColumn = 0;
    uint16_t CaptureRow = 0;
    uint16_t ColumnOffset = 0;
    uint8_t AnswerKey = 0;  // 'Y' from the start of every run on
    bool ChildRan = false;  // the last run's program started: its result is its return code
};
extern constinit CaptureStateRecord CaptureState;

// Notes the INT 21h vector and installs RunnerExit.
void RunnerStartup();
// Gives the INT 21h vector back; runs at every end of the program but the restart.
void RunnerExit();
// Runs the program (at most 79 characters of path, an empty command tail) with its console
// captured at (column, row). 0: it ran and ended with exit code 0; otherwise the DOS error of
// the start or the child's return code.
int16_t RunCaptured(uint16_t column, uint16_t row, const Text& path);
// One console request of the child: the character of function 02h, the text before the '$' of
// 09h, or the bytes of 40h, each at most 255 characters (a longer one is shown cut). Returns the
// key for function 08h.
uint8_t CaptureCall(uint8_t function, const Text& text);
