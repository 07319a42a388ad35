// Host programs that setup86 runs (mtools, xorriso), started without a shell.
#pragma once

#include <string>
#include <vector>

// Runs the program (found on PATH) with its arguments, waits for it and returns what it wrote
// on standard output. Throws std::runtime_error, with the program's standard error, when it
// cannot start (naming the Debian package that has it) or fails.
std::string RunHostProgram(const std::vector<std::string>& arguments, const std::string& package);
