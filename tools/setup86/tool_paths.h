// Files that are built beside setup86: INSTALL.EXE and the DOS programs it runs.
#pragma once

#include <filesystem>

std::filesystem::path BesideSetup86(const char* name);
