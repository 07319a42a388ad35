// Definition blocks in files: found by their markers in programs and raw blocks, or made from
// product files.
#pragma once

#include <string>
#include <vector>

#include "core/install_definition.h"

// The offset of the one block of what (its name in messages: "layout block") in data, found by
// its start marker with the end marker endOffset bytes after it (each a count byte 8 and its
// eight letters), or std::string::npos when there is none; throws std::runtime_error on a
// second start marker or a misplaced end.
size_t FindMarkedBlock(const std::vector<unsigned char>& data, const std::string& name,
                       const std::string& what, const std::string& start, const std::string& end,
                       size_t endOffset);
// The offset of the one definition block in data (a raw block or a program file); throws
// std::runtime_error when there is none, more than one, or a damaged one.
size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name);
// The definition a file holds: a program, a raw block, or a product file (NAME.toml, whose
// errors are thrown).
InstallDefinition ReadDefinitionFile(const std::string& path);
