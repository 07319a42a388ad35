// The folder a build writes into (--out): empty, new, or an earlier build's, of which a build
// replaces only what that build made, as its manifest lists it, and only once it is whole.
// Nothing else there is touched.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/temporary_folder.h"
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
// A build's outputs and MANIFEST.TXT, written into a folder of their own inside out and put in
// place only once they are whole: a build that fails, or is stopped, leaves out as it was.
class BuildFolder {
  public:
    // Looks at out first: throws std::runtime_error, having changed nothing, when out holds the
    // product file or a source, lies inside an archive's source folder, is a folder that no
    // build made, or holds something of the author's where the build's outputs go.
    BuildFolder(const std::filesystem::path& out, const Product& product,
                const std::vector<std::string>& outputs);
    ~BuildFolder();
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;
    // Where the build writes its outputs.
    const std::filesystem::path& Path() const { return staged_->Path(); }
    // Removes the earlier build's outputs and puts these in their place, the manifest first.
    void PutInPlace();

  private:
    std::filesystem::path out_;
    std::vector<std::string> outputs_;
    std::vector<std::filesystem::path> earlier_;  // the earlier build's, to remove
    bool made_ = false;                           // out did not exist before
    std::unique_ptr<TemporaryFolder> staged_;
};
// Whether path is folder or lies below it (both made absolute, links resolved where they exist).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder);
