// Whole files read and written as bytes, for every folder of the tool: either a result that
// says whether it worked, for a caller that goes on without the file, or an exception that
// names the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The bytes of the file, or std::nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Makes or replaces the file with size bytes; false when they could not all be written.
[[nodiscard]] bool WriteFileBytes(const std::filesystem::path& path, const void* data, size_t size);
// As the two above, throwing std::runtime_error ("cannot read PATH", "cannot write PATH").
std::vector<unsigned char> ReadBinaryFile(const std::string& path);
void WriteBinaryFile(const std::string& path, const void* data, size_t size);
