// The folder a build writes into (--out): empty, new, or an earlier build's, of which a build
// replaces only what that build made, as its manifest lists it. Nothing else there is touched.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "product/product_file.h"

// The manifest's own first line starts so; it is how an earlier build is known.
constexpr char ManifestMark[] = "Built by setup86 build from ";

// The folder and the image of a product on one folder (its ZIP) or CD-ROM (its ISO 9660
// image): NAME and NAME.ZIP or NAME.ISO when [diskettes] gives a name, else product and
// PRODUCT.ZIP or PRODUCT.ISO.
std::pair<std::string, std::string> ProductOutputs(const Product& product);
// The folders and images a build of that many media writes: diskN and DISKn.IMG, or the
// product's folder and image.
std::vector<std::string> BuildOutputs(const Product& product, size_t media);
// Makes out ready for a build that writes outputs (and MANIFEST.TXT): the earlier build's
// folders, images and manifest removed, after everything in the way has been looked at. Throws
// std::runtime_error, having removed nothing, when out holds the product file or a source, lies
// inside an archive's source folder, is a folder that no build made, or holds something of the
// author's where the build's outputs go.
void PrepareBuildFolder(const std::filesystem::path& out, const Product& product,
                        const std::vector<std::string>& outputs);
// Whether path is folder or lies below it (both made absolute, links resolved where they exist).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder);
