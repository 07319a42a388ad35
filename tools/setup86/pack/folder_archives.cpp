#include "pack/folder_archives.h"

#include <nettle/sha2.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/concurrent_work.h"
#include "common/dos_programs.h"
#include "common/file_bytes.h"
#include "hosttext/cp437.h"
#include "pack/archive_packer.h"
#include "product/marked_blocks.h"
#include "product/product_check.h"

namespace fs = std::filesystem;

namespace {

// Archives packed before, by the hash of everything that goes into one: the tool itself (its
// packer and the stub it carries), each file's name, time, permissions and bytes. So check and
// then build pack a folder once.
fs::path CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && *cache != 0) {
        return fs::path(cache) / "setup86" / "archives";
    }
    return home != nullptr && *home != 0 ? fs::path(home) / ".cache" / "setup86" / "archives"
                                         : fs::path();
}

std::string FolderKey(const fs::path& folder, const std::vector<unsigned char>& stub) {
    sha256_ctx hash;
    sha256_init(&hash);
    const auto add = [&hash](const std::string& text) {
        const uint64_t size = text.size();
        sha256_update(&hash, sizeof size, reinterpret_cast<const uint8_t*>(&size));
        sha256_update(&hash, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    };
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    add(self.string() + " " + std::to_string(fs::file_size(self, error)) + " " +
        std::to_string(fs::last_write_time(self, error).time_since_epoch().count()));
    add(std::string(stub.begin(), stub.end()));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const fs::file_status status = fs::status(path);
        add(fs::relative(path, folder).string() + " " +
            std::to_string(static_cast<int>(status.type())) + " " +
            std::to_string(static_cast<int>(status.permissions())) + " " +
            std::to_string(fs::last_write_time(path).time_since_epoch().count()));
        if (fs::is_regular_file(status)) {
            const std::vector<unsigned char> bytes = ReadBinaryFile(path.string());
            add(std::string(bytes.begin(), bytes.end()));
        }
    }
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&hash, sizeof digest, digest);
    std::string key;
    for (const uint8_t byte : digest) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    return key;
}

// The folder packed, from the cache when it holds it; a cache that cannot be written only
// costs the next command the packing.
std::vector<unsigned char> PackedFolder(const fs::path& folder,
                                        const std::vector<unsigned char>& stub, unsigned threads) {
    const fs::path cache = CacheFolder();
    const fs::path cached = cache.empty() ? fs::path() : cache / (FolderKey(folder, stub) + ".EXE");
    std::error_code error;
    if (!cached.empty() && fs::is_regular_file(cached, error)) {
        return ReadBinaryFile(cached.string());
    }
    uint64_t unpacked = 0;
    const std::vector<unsigned char> packed = PackFolder(folder, stub, &unpacked, threads);
    if (!cached.empty()) {
        fs::create_directories(cache, error);  // a cache folder that cannot be made is no cache
    }
    if (!cached.empty() && fs::is_directory(cache, error)) {
        // Its own name for each writer, as two entries of one folder are packed at once.
        static std::atomic<unsigned> writers{0};
        const fs::path part =
            cached.string() + "." + std::to_string(getpid()) + "." + std::to_string(writers++);
        if (WriteFileBytes(part, packed.data(), packed.size())) {
            fs::rename(part, cached, error);
        }
        fs::remove(part, error);
    }
    return packed;
}

}  // namespace

std::vector<unsigned char> ArchiveStub(const archive::ArchiveTexts& texts) {
    std::vector<unsigned char> stub = ReadBinaryFile(DosProgramPath("SFX.EXE").string());
    const size_t at = FindArchiveTexts(stub, "SFX.EXE");
    if (at == std::string::npos) {
        throw std::runtime_error("SFX.EXE has no texts block to fill");
    }
    std::memcpy(stub.data() + at, &texts, sizeof texts);
    return stub;
}

PackedArchives::PackedArchives() : folder_("archives") {}

void PackFolderSources(Product& product, const PackedArchives& archives, unsigned threads) {
    std::vector<ProductEntry*> entries;
    for (ProductEntry& entry : product.files) {
        if (entry.kind == KindArchive && fs::is_directory(entry.source)) {
            entries.push_back(&entry);
        }
    }
    if (entries.empty()) {
        return;
    }
    // The archives are packed at once, each into its own place; what fails is reported in the
    // entries' order.
    std::vector<std::string> failures(entries.size());
    try {
        const std::vector<unsigned char> stub = ArchiveStub(product.texts.archive);
        RunConcurrently(entries.size(), threads, [&](size_t i) {
            try {
                ProductEntry& entry = *entries[i];
                const std::vector<unsigned char> packed = PackedFolder(entry.source, stub, threads);
                const fs::path archive =
                    archives.Folder() / (std::to_string(&entry - product.files.data()) + "-" +
                                         hosttext::Cp437ToUtf8(entry.name));
                WriteBinaryFile(archive.string(), packed.data(), packed.size());
                entry.packedFrom = entry.source;
                entry.source = archive;
            } catch (const std::exception& error) {
                failures[i] = error.what();
            }
        });
    } catch (const std::exception& error) {
        std::fill(failures.begin(), failures.end(), error.what());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!failures[i].empty()) {
            product.diagnostics.push_back({entries[i]->sourcePlace, true, failures[i]});
        }
    }
}

void TestArchiveSources(Product& product) {
    for (const ProductEntry& entry : product.files) {
        if (entry.kind != KindArchive || !entry.packedFrom.empty() ||
            !fs::is_regular_file(entry.source) || !IsOurArchive(entry.source)) {
            continue;
        }
        if (const std::string damage = ArchiveDamage(entry.source.string()); !damage.empty()) {
            product.diagnostics.push_back(
                {entry.sourcePlace, true,
                 damage + ": on every PC the archive program stops there as damaged, and the "
                          "installer with its decompression error; pack the archive again (setup86 "
                          "pack)"});
        }
    }
}
