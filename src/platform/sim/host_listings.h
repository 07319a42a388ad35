// The DOS names of the entries of host directories, kept between DOS calls: listing a folder of
// thousands of files at every look-up made unpacking them take quadratic time. A listing is
// taken again when the directory's time of change differs from the one it was taken at, or
// when this program removed or renamed something there, or after a child program ran.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sim {

class HostListings {
  public:
    // The host entries of a directory by host name, in the host's byte order, each with the DOS
    // name it goes by (entries without one are left out).
    const std::map<std::string, std::string>& Entries(const std::filesystem::path& directory);
    // The first entry, in that order, that goes by the DOS name; empty when none does.
    std::optional<std::filesystem::path> Find(const std::filesystem::path& directory,
                                              const std::string& dosName);
    // An entry this program has just made in the directory, taken in without listing it again.
    void Added(const std::filesystem::path& entry);
    // The directory is listed again when next asked: something there went or was renamed.
    void Forget(const std::filesystem::path& directory);
    void ForgetAll();
    // The host entries read in all listings so far: the work that a look-up in a large folder
    // must not repeat.
    uint64_t EntriesRead() const { return entriesRead_; }

  private:
    struct Listing {
        std::filesystem::file_time_type changed;
        std::map<std::string, std::string> entries;  // host name -> DOS name
        std::map<std::string, std::string> first;    // DOS name -> the first host name
    };
    Listing& Current(const std::filesystem::path& directory);
    std::map<std::filesystem::path, Listing> listings_;
    uint64_t entriesRead_ = 0;
};

}  // namespace sim
