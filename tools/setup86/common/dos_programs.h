// The DOS programs setup86 needs at run time (INSTALL.EXE, SFX.EXE, the DOSBox driver and the
// scripted children's runner) are built beside its own executable.
#pragma once

#include <filesystem>

inline std::filesystem::path DosProgramPath(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}
