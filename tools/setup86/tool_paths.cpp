/*
 * Builds paths from the running executable's directory, not the current one.
 */
#include "tool_paths.h"

std::filesystem::path BesideSetup86(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}
