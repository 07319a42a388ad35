#include "product/product_file.h"

#include <toml++/toml.h>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "common/file_bytes.h"
#include "product/definition_fields.h"
#include "product/marked_blocks.h"
#include "product/product_reader.h"
#include "product/product_tables.h"

Product ParseProduct(const std::string& text, const std::string& path) {
    Product product;
    product.path = path;
    std::memset(static_cast<void*>(&product.definition), 0, sizeof product.definition);
    StoreText(product.definition.StartMarker, DefinitionMarkers.start);
    StoreText(product.definition.EndMarker, DefinitionMarkers.end);
    // A byte-order mark is not part of the text; without it columns count from the text.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::string body = bom ? text.substr(3) : text;
    ProductReader reader(product, body);
    try {
        const toml::table root = toml::parse(body, path);
        ReadProductTables(reader, product, root, std::filesystem::path(path).parent_path());
    } catch (const toml::parse_error& error) {
        reader.ParseFailed(error);
    }
    return product;
}

Product ReadProduct(const std::string& path) {
    const std::optional<std::string> text = ReadFileBytes(path);
    if (!text) {
        Product product;
        product.path = path;
        product.diagnostics.push_back({{}, true, "cannot read the product file"});
        return product;
    }
    return ParseProduct(*text, path);
}

bool IsProductFile(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".toml") == 0;
}

Product ReadSoundProduct(const std::string& path) {
    Product product = ReadProduct(path);
    std::string errors;
    for (const Diagnostic& diagnostic : product.diagnostics) {
        if (diagnostic.error) {
            errors += "\n" + FormatDiagnostic(path, diagnostic);
        }
    }
    if (!errors.empty()) {
        throw std::runtime_error("the product file has errors (setup86 check tells all):" + errors);
    }
    return product;
}

InstallDefinition ProductDefinition(const Product& product) {
    InstallDefinition d = product.definition;
    StoreSpaceNeeded(d.SpaceNeeded, product.spaceNeeded.value_or(0));
    for (int n = 1; n <= FileEntryCount; ++n) {
        FileEntry& entry = d.File(n);
        std::memset(static_cast<void*>(&entry), 0, sizeof entry);
        entry.Kind = KindArchive;
        if (n <= static_cast<int>(product.files.size())) {
            const ProductEntry& from = product.files[n - 1];
            StoreText(entry.FileName, from.name);
            StoreText(entry.SubDirectory, from.subDirectory);
            StoreText(entry.Question, from.question);
            entry.Kind = from.kind;
        }
    }
    return d;
}
