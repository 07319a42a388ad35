#include "run/diskette_images.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "common/exit_codes.h"
#include "common/host_program.h"

namespace fs = std::filesystem;

namespace {

class Unpacked {
  public:
    ~Unpacked() {
        std::error_code ignored;
        for (const fs::path& folder : folders_) {
            fs::remove_all(folder, ignored);
        }
    }
    std::string Folder(const std::string& image) {
        std::string pattern = (fs::temp_directory_path() / "setup86-diskette-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder for " + image);
        }
        folders_.emplace_back(pattern);
        RunHostProgram({"mcopy", "-s", "-m", "-n", "-i", image, "::/", pattern + "/"}, "mtools");
        return pattern;
    }

  private:
    std::vector<fs::path> folders_;
};

}  // namespace

int WithImagesUnpacked(const RunOptions& options, const char* command,
                       const std::function<int(const RunOptions&)>& run) {
    RunOptions unpacked = options;
    Unpacked folders;
    try {
        CheckOutputs(options);
    } catch (const std::exception& error) {
        std::cerr << command << ": " << error.what() << "\n";
        return ExitUsage;
    }
    try {
        for (auto& [drive, disks] : unpacked.disks) {
            for (std::string& disk : disks) {
                if (fs::is_regular_file(disk)) {
                    disk = folders.Folder(disk);
                }
            }
        }
    } catch (const std::exception& error) {
        std::cerr << command << ": --disks: " << error.what() << "\n";
        return ExitUsage;
    }
    return run(unpacked);
}
