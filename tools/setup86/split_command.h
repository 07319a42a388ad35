// "setup86 split FILE --size BYTES": parts and a descriptor, for diskettes laid out by hand.
#pragma once

#include <cstdint>
#include <string>

// Writes NAME.SI and NAME.P01, NAME.P02, ... of at most partBytes each into outDir; name is
// the joined file's DOS name.
int SplitCommand(const std::string& file, int64_t partBytes, const std::string& outDir,
                 const std::string& name);
