#include "run/diskette_images.h"

#include <filesystem>
#include <memory>

#include "common/host_program.h"
#include "common/temporary_folder.h"
#include "layout/media_images.h"

namespace fs = std::filesystem;

namespace {

class Unpacked {
  public:
    std::string Folder(const std::string& image) {
        folders_.push_back(std::make_unique<TemporaryFolder>("diskette"));
        const std::string folder = folders_.back()->Path().string();
        RunHostProgram({"mcopy", "-s", "-m", "-n", "-i", image, "::/", folder + "/"}, "mtools");
        return folder;
    }

    std::string IsoFolder(const std::string& image) {
        folders_.push_back(std::make_unique<TemporaryFolder>("cdrom"));
        const std::string folder = folders_.back()->Path().string();
        ReadIso(image, folder);
        return folder;
    }

  private:
    std::vector<std::unique_ptr<TemporaryFolder>> folders_;
};

}  // namespace

int WithImagesUnpacked(const RunOptions& options,
                       const std::function<int(const RunOptions&)>& run) {
    CheckOutputs(options);
    RunOptions unpacked = options;
    Unpacked folders;
    try {
        for (auto& [drive, disks] : unpacked.disks) {
            for (std::string& disk : disks) {
                if (fs::is_regular_file(disk)) {
                    disk = folders.Folder(disk);
                }
            }
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("--disks: ") + error.what());
    }
    try {
        for (const auto& [drive, image] : options.cdroms) {
            unpacked.cdromFolders[drive] = folders.IsoFolder(image);
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("--cdrom: ") + error.what());
    }
    return run(unpacked);
}
