// A file split into parts and a descriptor, for diskettes laid out by hand (setup86 split).
#pragma once

#include <cstdint>
#include <string>

// Writes NAME.SI and NAME.P01, NAME.P02, ... of at most partBytes each into outDir; name is
// the joined file's DOS name. Throws std::runtime_error for what cannot be split or written.
void SplitFile(const std::string& file, int64_t partBytes, const std::string& outDir,
               const std::string& name);
