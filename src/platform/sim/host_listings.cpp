#include "platform/sim/host_listings.h"

#include "hosttext/dos_name_rules.h"

namespace fs = std::filesystem;

namespace sim {

HostListings::Listing& HostListings::Current(const fs::path& directory) {
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(directory, error);
    auto found = listings_.find(directory);
    if (found != listings_.end() && !error && found->second.changed == changed) {
        return found->second;
    }
    Listing& listing = listings_[directory];
    listing = Listing{changed, {}, {}};
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        ++entriesRead_;
        const std::string name = hosttext::DosNameOfHost(entry.path());
        if (!name.empty()) {
            listing.entries.emplace(entry.path().filename().string(), name);
        }
    }
    for (const auto& [host, dos] : listing.entries) {
        listing.first.emplace(dos, host);
    }
    return listing;
}

const std::map<std::string, std::string>& HostListings::Entries(const fs::path& directory) {
    return Current(directory).entries;
}

std::optional<fs::path> HostListings::Find(const fs::path& directory, const std::string& dosName) {
    const Listing& listing = Current(directory);
    const auto found = listing.first.find(dosName);
    if (found == listing.first.end()) {
        return std::nullopt;
    }
    return directory / found->second;
}

void HostListings::Added(const fs::path& entry) {
    const fs::path directory = entry.parent_path();
    auto found = listings_.find(directory);
    if (found == listings_.end()) {
        return;
    }
    Listing& listing = found->second;
    const std::string host = entry.filename().string();
    const std::string dos = hosttext::DosNameOfHost(entry);
    std::error_code error;
    listing.changed = fs::last_write_time(directory, error);
    if (error) {
        listings_.erase(found);
        return;
    }
    if (!dos.empty()) {
        listing.entries[host] = dos;
        auto first = listing.first.find(dos);
        if (first == listing.first.end() || host < first->second) {
            listing.first[dos] = host;
        }
    }
}

void HostListings::Forget(const fs::path& directory) {
    listings_.erase(directory);
}

void HostListings::ForgetAll() {
    listings_.clear();
}

}  // namespace sim
