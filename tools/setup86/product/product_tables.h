// The tables of a product file, each read by its own reader into the product: [product],
// [colours], the [[file]] entries, [config_sys], [autoexec_bat], [restart], [texts] and
// [diskettes].
#pragma once

#include <toml++/toml.h>
#include <filesystem>

#include "product/product.h"
#include "product/product_reader.h"

// folder: the product file's, below which a relative source lies.
void ReadProductTables(ProductReader& reader, Product& product, const toml::table& root,
                       const std::filesystem::path& folder);
