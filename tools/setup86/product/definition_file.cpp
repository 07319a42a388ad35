#include "product/definition_file.h"

#include <cstring>
#include <stdexcept>

#include "common/file_bytes.h"
#include "product/marked_blocks.h"
#include "product/product_file.h"

InstallDefinition ReadDefinitionFile(const std::string& path) {
    if (IsProductFile(path)) {
        return ProductDefinition(ReadSoundProduct(path));
    }
    const std::vector<unsigned char> data = ReadBinaryFile(path);
    InstallDefinition definition;
    std::memcpy(&definition, data.data() + FindDefinitionBlock(data, path), sizeof definition);
    return definition;
}
