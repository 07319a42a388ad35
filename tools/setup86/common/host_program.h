// Host programs that setup86 runs (mtools), started without a shell.
#pragma once

#include <string>
#include <vector>

// Runs the program (found on PATH) with its arguments and waits for it. Throws
// std::runtime_error, with the program's standard error, when it cannot start (naming the
// Debian package that has it) or fails.
void RunHostProgram(const std::vector<std::string>& arguments, const std::string& package);
