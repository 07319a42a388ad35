#include "common/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteFileBytes(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

std::vector<unsigned char> ReadBinaryFile(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

void WriteBinaryFile(const std::string& path, const void* data, size_t size) {
    if (!WriteFileBytes(path, data, size)) {
        throw std::runtime_error("cannot write " + path);
    }
}
