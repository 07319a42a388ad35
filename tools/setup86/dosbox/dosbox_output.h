// What DOSBox writes to its console while it runs the installer. A fault of the emulated PC
// that DOSBox notices but lets pass (a read or write outside its memory, an interrupt nobody
// handles, a processor exception) fails the run, so every DOSBox scenario checks for them.
#pragma once

#include <string>
#include <vector>

// The lines of DOSBox's output that report such a fault, in their order.
std::vector<std::string> DosboxFaults(const std::string& output);
