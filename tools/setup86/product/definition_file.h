// Definition blocks in files: found by their markers in programs and raw blocks, or made from
// product files.
#pragma once

#include <string>
#include <vector>

#include "core/install_definition.h"

// The definition a file holds: a program, a raw block, or a product file (NAME.toml, whose
// errors are thrown).
InstallDefinition ReadDefinitionFile(const std::string& path);
