#include "dosbox/dosbox_drive_image.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "common/host_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t Sector = 512;  // one sector a cluster
constexpr int64_t RootSectors = 14;  // 224 entries, as on a 1.44 MB diskette
constexpr int64_t Fat12Clusters = 4084;

int64_t Sectors(int64_t bytes) { return (bytes + Sector - 1) / Sector; }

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
    RunHostProgram({"mformat", "-C", "-i", image.string(), "-T", std::to_string(total), "-h", "1",
                    "-n", "1", "-c", "1", "-L", std::to_string(fatSectors), "-r",
                    std::to_string(RootSectors), "::"},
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

void ReadDriveImage(const fs::path& image, const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    RunHostProgram({"mcopy", "-s", "-m", "-n", "-i", image.string(), "::/", folder.string()},
                   "mtools");
}
