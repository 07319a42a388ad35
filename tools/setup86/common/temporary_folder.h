// Temporary folders of setup86 (setup86-NAME-XXXXXX in TMPDIR, or in a folder the caller
// names): removed when their owner goes, and also when Ctrl+C (SIGINT), SIGTERM or SIGHUP ends
// the process while a command runs without holding those signals. SETUP86_KEEP in the
// environment keeps them, to look at.
#pragma once

#include <filesystem>

class TemporaryFolder {
  public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit TemporaryFolder(
        const char* name, const std::filesystem::path& in = std::filesystem::temp_directory_path());
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    int slot_;
    bool keep_;
};
