#include "product/definition_file.h"

#include <cstring>
#include <stdexcept>

#include "common/file_bytes.h"
#include "product/product_file.h"

namespace {

const std::string StartMarker = std::string("\x08") + "INSTBOS1";
const std::string EndMarker = std::string("\x08") + "INSTBOS2";

}  // namespace

size_t FindMarkedBlock(const std::vector<unsigned char>& data, const std::string& name,
                       const std::string& what, const std::string& start, const std::string& end,
                       size_t endOffset) {
    const std::string bytes(data.begin(), data.end());
    const std::string startMarker = "\x08" + start;
    const std::string endMarker = "\x08" + end;
    const size_t at = bytes.find(startMarker);
    if (at == std::string::npos) {
        return std::string::npos;
    }
    if (bytes.find(startMarker, at + 1) != std::string::npos ||
        at + endOffset + endMarker.size() > bytes.size() ||
        bytes.compare(at + endOffset, endMarker.size(), endMarker) != 0) {
        throw std::runtime_error(name + " holds a damaged " + what + ": \"" + end + "\" is not " +
                                 std::to_string(endOffset) + " bytes after the one \"" + start +
                                 "\"");
    }
    return at;
}

size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name) {
    const std::string bytes(data.begin(), data.end());
    const size_t start = bytes.find(StartMarker);
    if (start == std::string::npos) {
        throw std::runtime_error(name + " holds no install definition (no \"INSTBOS1\" marker)");
    }
    if (bytes.find(StartMarker, start + 1) != std::string::npos) {
        throw std::runtime_error(name + " holds more than one \"INSTBOS1\" marker");
    }
    const size_t end = start + offsetof(InstallDefinition, EndMarker);
    if (end + EndMarker.size() > bytes.size() || bytes.compare(end, EndMarker.size(), EndMarker)) {
        throw std::runtime_error(
            name + " holds a damaged install definition: \"INSTBOS2\" is not " +
            std::to_string(offsetof(InstallDefinition, EndMarker)) + " bytes after \"INSTBOS1\"");
    }
    return start;
}

InstallDefinition ReadDefinitionFile(const std::string& path) {
    if (IsProductFile(path)) {
        return ProductDefinition(ReadSoundProduct(path));
    }
    const std::vector<unsigned char> data = ReadBinaryFile(path);
    InstallDefinition definition;
    std::memcpy(&definition, data.data() + FindDefinitionBlock(data, path), sizeof definition);
    return definition;
}
