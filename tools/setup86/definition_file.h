// Definition blocks in files: found by their markers, and written from a text description.
#pragma once

#include <string>
#include <vector>

#include "core/install_definition.h"

// The offset of the one definition block in data (a raw block or a program file); throws
// std::runtime_error when there is none, more than one, or a damaged one.
size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name);
InstallDefinition ReadDefinitionFile(const std::string& path);
// Applies a text description ("Field = value" lines) to a definition; throws
// std::runtime_error naming the line it cannot take.
void ApplyDefinitionText(InstallDefinition& definition, const std::string& text,
                         const std::string& name);
std::vector<unsigned char> ReadBinaryFile(const std::string& path);
void WriteBinaryFile(const std::string& path, const void* data, size_t size);
