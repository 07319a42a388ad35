#include "layout/build_folder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/held_signals.h"
#include "common/host_paths.h"
#include "hosttext/cp437.h"

namespace fs = std::filesystem;

namespace {

// What an earlier build's manifest says it made: each diskette's files by folder name.
struct EarlierBuild {
    std::map<std::string, std::set<std::string>> diskettes;  // "disk1" -> its files (host names)
};

bool ReadManifest(const fs::path& manifest, EarlierBuild* earlier) {
    std::ifstream in(manifest, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line.rfind(ManifestMark, 0) != 0) {
        return false;
    }
    std::set<std::string>* files = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "PRODUCT") {
            files = &earlier->diskettes["product"];
        } else if (line.rfind("PRODUCT ", 0) == 0 && line.size() > 8 && line.size() <= 16 &&
                   std::all_of(line.begin() + 8, line.end(), [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '_';
                   })) {
            files = &earlier->diskettes[line.substr(8)];  // a product of its own name
        } else if (line.rfind("DISK", 0) == 0 && line.size() > 4 &&
                   std::all_of(line.begin() + 4, line.end(),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            files = &earlier->diskettes["disk" + line.substr(4)];
        } else if (files != nullptr && line.rfind("  ", 0) == 0) {
            const size_t start = line.find_first_not_of(' ');
            const size_t end = line.find(' ', start);
            files->insert(hosttext::Cp437ToUtf8(line.substr(start, end - start)));
        }
    }
    return true;
}

// The images beside a folder the build writes: a diskette's, or a product's on one medium.
std::vector<std::string> ImagesOf(const std::string& folder) {
    if (folder.rfind("disk", 0) == 0) {
        return {"DISK" + folder.substr(4) + ".IMG"};
    }
    const std::string stem = folder == "product" ? "PRODUCT" : folder;
    return {stem + ".ZIP", stem + ".ISO"};
}

}  // namespace

bool Inside(const fs::path& path, const fs::path& folder) {
    return Within(fs::weakly_canonical(fs::absolute(path)),
                  fs::weakly_canonical(fs::absolute(folder)));
}

std::pair<std::string, std::string> ProductOutputs(const Product& product) {
    const std::string extension = product.format->medium == Medium::Folder ? ".ZIP" : ".ISO";
    if (product.name.empty()) {
        return {"product", "PRODUCT" + extension};
    }
    return {product.name, product.name + extension};
}

std::vector<std::string> BuildOutputs(const Product& product, size_t media) {
    if (product.format->medium != Medium::Diskettes) {
        const auto [folder, image] = ProductOutputs(product);
        return {folder, image};
    }
    std::vector<std::string> outputs;
    for (size_t n = 1; n <= media; ++n) {
        outputs.push_back("disk" + std::to_string(n));
        outputs.push_back("DISK" + std::to_string(n) + ".IMG");
    }
    return outputs;
}

BuildFolder::BuildFolder(const fs::path& out, const Product& product,
                         const std::vector<std::string>& outputs)
    : out_(out), outputs_(outputs) {
    const std::string named = "--out " + out.string();
    if (Inside(product.path, out)) {
        throw std::runtime_error(named + " holds the product file");
    }
    for (const ProductEntry& entry : product.files) {
        const fs::path& source = entry.packedFrom.empty() ? entry.source : entry.packedFrom;
        if (Inside(source, out)) {
            throw std::runtime_error(named + " holds the source " + source.string());
        }
        if (!entry.packedFrom.empty() && Inside(out, entry.packedFrom)) {
            throw std::runtime_error(named + " lies inside the archive folder " +
                                     entry.packedFrom.string() +
                                     ", which the next build would pack");
        }
    }
    std::error_code error;
    if (!fs::exists(fs::symlink_status(out, error))) {
        fs::create_directories(out);
        made_ = true;
        staged_ = std::make_unique<TemporaryFolder>("build", out);
        return;
    }
    if (!fs::is_directory(out)) {
        throw std::runtime_error(named + " is not a folder");
    }
    if (fs::is_empty(out)) {
        staged_ = std::make_unique<TemporaryFolder>("build", out);
        return;
    }
    EarlierBuild earlier;
    if (!ReadManifest(out / "MANIFEST.TXT", &earlier)) {
        throw std::runtime_error(named +
                                 " is neither empty nor an earlier build's folder (its "
                                 "MANIFEST.TXT would say \"" +
                                 ManifestMark + "...\")");
    }
    // Everything is looked at now; it is removed once the new build is whole.
    std::vector<fs::path> remove = {out / "MANIFEST.TXT"};
    for (const auto& [folder, files] : earlier.diskettes) {
        const fs::path disk = out / folder;
        const fs::file_status status = fs::symlink_status(disk, error);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) {
                throw std::runtime_error(named + ": " + folder +
                                         " is not the earlier build's folder");
            }
            for (const auto& entry : fs::directory_iterator(disk)) {
                const std::string name = entry.path().filename().string();
                if (files.count(name) == 0 || !fs::is_regular_file(entry.symlink_status())) {
                    throw std::runtime_error(named + ": " + folder + "/" + name +
                                             " is not a file the earlier build made; move it "
                                             "away first");
                }
                remove.push_back(entry.path());
            }
            remove.push_back(disk);
        }
        for (const std::string& name : ImagesOf(folder)) {
            const fs::path image = out / name;
            const fs::file_status imageStatus = fs::symlink_status(image, error);
            if (fs::exists(imageStatus)) {
                if (!fs::is_regular_file(imageStatus)) {
                    throw std::runtime_error(named + ": " + name +
                                             " is not the earlier build's image");
                }
                remove.push_back(image);
            }
        }
    }
    // What this build writes must not land on something of the author's.
    for (const std::string& name : outputs) {
        if (fs::exists(fs::symlink_status(out / name, error)) &&
            std::find(remove.begin(), remove.end(), out / name) == remove.end()) {
            throw std::runtime_error(named + ": " + name +
                                     " is not the earlier build's, and this build writes it");
        }
    }
    earlier_ = remove;
    staged_ = std::make_unique<TemporaryFolder>("build", out);
}

BuildFolder::~BuildFolder() {
    staged_.reset();
    if (made_) {
        std::error_code ignored;
        fs::remove(out_, ignored);  // only when nothing was put there
    }
}

void BuildFolder::PutInPlace() {
    // Ctrl+C waits until every output is in place; the staged folder is then empty.
    const HeldSignals held;
    for (const fs::path& path : earlier_) {
        fs::remove(path);
    }
    fs::rename(Path() / "MANIFEST.TXT", out_ / "MANIFEST.TXT");
    for (const std::string& name : outputs_) {
        fs::rename(Path() / name, out_ / name);
    }
    // Empty now, it goes even where SETUP86_KEEP keeps temporary folders: it is no output.
    fs::remove(Path());
    made_ = false;
}
