// UNINSTAL.EXE on the simulated PC: its own code runs through the simulated DOS, with the blocks
// of the program file it is started from.
#pragma once

#include <vector>

// Takes the uninstaller's block and texts block from the program file's bytes into the
// program; throws std::runtime_error when the file holds them not once each.
void LoadUninstallerBlocks(const std::vector<unsigned char>& program);
// Loads the blocks and runs the uninstaller; its end is the simulated PC's (sim::ProgramEnded).
// The simulated PC's program name must be the file's DOS path: the uninstaller reads its file
// list and finds the record there.
[[noreturn]] void RunUninstallerProgram(const std::vector<unsigned char>& program);
