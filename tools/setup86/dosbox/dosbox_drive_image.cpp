#include "dosbox/dosbox_drive_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/host_program.h"
#include "common/temporary_folder.h"
#include "hosttext/dos_name_rules.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t Sector = 512;      // one sector a cluster
constexpr int64_t RootSectors = 14;  // 224 entries, as on a 1.44 MB diskette
constexpr int64_t Fat12Clusters = 4084;

int64_t Sectors(int64_t bytes) {
    return (bytes + Sector - 1) / Sector;
}

// The clusters the folder's files and sub-folders take (a folder's entries, with . and .., 16 to
// a cluster).
int64_t UsedClusters(const fs::path& folder, bool root) {
    int64_t clusters = 0;
    int64_t entries = root ? 0 : 2;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
        clusters += entry.is_directory() ? UsedClusters(entry.path(), false)
                                         : Sectors(static_cast<int64_t>(entry.file_size()));
    }
    return root ? clusters : clusters + (entries + 15) / 16;
}

}  // namespace

void MakeDriveImage(const fs::path& folder, int64_t freeBytes, const fs::path& image) {
    const int64_t clusters = UsedClusters(folder, true) + Sectors(freeBytes);
    if (clusters > Fat12Clusters) {
        throw std::runtime_error(folder.string() +
                                 " holds too much for a drive of so little free space");
    }
    const int64_t fatSectors = Sectors((clusters + 2) * 3 / 2 + 1);
    const int64_t total = 1 + 2 * fatSectors + RootSectors + clusters;
    fs::remove(image);
    RunHostProgram(
        {"mformat", "-C", "-i", image.string(), "-T", std::to_string(total), "-h", "1", "-n", "1",
         "-c", "1", "-L", std::to_string(fatSectors), "-r", std::to_string(RootSectors), "::"},
        "mtools");
    std::vector<std::string> copy = {"mcopy", "-s", "-m", "-i", image.string()};
    for (const auto& entry : fs::directory_iterator(folder)) {
        copy.push_back(entry.path().string());
    }
    if (copy.size() > 5) {
        copy.push_back("::/");
        RunHostProgram(copy, "mtools");
    }
}

namespace {

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(right), std::istreambuf_iterator<char>());
}

// Brings folder to what the image's copy in unpacked holds, touching only what differs: a file
// DOS left as it was keeps its host name, mode, links and time; a changed one gets the new
// bytes; what DOS made comes in under its DOS name, what DOS removed goes.
void MergeBack(const fs::path& unpacked, const fs::path& folder) {
    std::map<std::string, fs::path> host;  // by the DOS name the host entry goes by
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = hosttext::DosNameOfHost(entry.path());
        if (!name.empty() && host.count(name) == 0) {
            host.emplace(name, entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(unpacked)) {
        // The host's own name where mtools gave it back (a long name), else the DOS name's.
        const fs::path same = folder / entry.path().filename();
        auto found = host.find(hosttext::UpperDos(entry.path().filename().string()));
        const bool exact = fs::exists(fs::symlink_status(same));
        const bool known = exact || found != host.end();
        const fs::path target = exact || found == host.end() ? same : found->second;
        for (auto it = host.begin(); it != host.end(); ++it) {
            if (it->second == target) {
                host.erase(it);
                break;
            }
        }
        if (entry.is_directory()) {
            if (known && !fs::is_directory(fs::symlink_status(target))) {
                fs::remove_all(target);
            }
            fs::create_directories(target);
            MergeBack(entry.path(), target);
            continue;
        }
        if (known && fs::is_regular_file(target) && SameBytes(entry.path(), target)) {
            continue;
        }
        if (known && !fs::is_regular_file(fs::symlink_status(target))) {
            fs::remove_all(target);  // a link or folder where DOS now has a file of its own
        }
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        fs::last_write_time(target, fs::last_write_time(entry.path()));
    }
    for (const auto& [name, gone] : host) {
        fs::remove_all(gone);
    }
}

}  // namespace

void ReadDriveImage(const fs::path& image, const fs::path& folder) {
    const TemporaryFolder unpacked("drive");
    RunHostProgram(
        {"mcopy", "-s", "-m", "-n", "-i", image.string(), "::/", unpacked.Path().string() + "/"},
        "mtools");
    MergeBack(unpacked.Path(), folder);
}
