// The command interpreter of the simulated PC: what the installer gives COMSPEC. It knows
// /C COMMAND, the commands COPY, DEL (ERASE), MD (MKDIR), CD (CHDIR), ECHO and REM, batch files
// with @ and %0..%9, and the redirection > NUL (or > FILE). It works through the simulated DOS,
// so names are DOS names and errors are DOS errors; nothing reaches a host shell.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

class SimPc;

// Runs the command tail given to the interpreter; the result is its exit code.
uint8_t RunCommandInterpreter(SimPc& pc, const std::string& tail);

}  // namespace sim
