// What every command's help shares: the document that describes it, and its one input file.
#pragma once

#include <string>

namespace CLI {
class App;
}

// Ends the command's --help with the document (docs/NAME.md) that describes it.
void DescribedIn(CLI::App& command, const char* document);
// The command's one input file, which must exist.
void AddInputFile(CLI::App& command, const char* name, std::string& path, const char* what);
