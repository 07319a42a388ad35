// The simulated drives and diskettes, and DOS paths resolved to the host's files.
#include <algorithm>
#include <stdexcept>

#include "hosttext/dos_name_rules.h"
#include "platform/sim/sim_disks.h"
#include "util/case_folding.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr int64_t FixedDiskFree = 32 * 1024 * 1024;
constexpr int64_t DisketteFree = 1457664;

}  // namespace

void Disks::MapDrive(char letter, const fs::path& hostDirectory) {
    Drive& drive = drives[static_cast<uint8_t>(letter - 'A' + 1)];
    drive = Drive{};
    drive.root = hostDirectory;
    drive.freeBytes = FixedDiskFree;
}

void Disks::MapDiskettes(char letter, const std::vector<fs::path>& hostDirectories) {
    Drive& drive = drives[static_cast<uint8_t>(letter - 'A' + 1)];
    drive = Drive{};
    drive.removable = true;
    drive.diskettes = hostDirectories;
    drive.freeBytes = DisketteFree;
    for (const fs::path& diskette : hostDirectories) {
        Protect(diskette);
    }
    Insert(letter, hostDirectories.empty() ? 0 : 1);
}

void Disks::Protect(const fs::path& hostFolder) {
    std::error_code error;
    fs::path folder = fs::weakly_canonical(hostFolder, error);
    protected_.push_back(folder.filename().empty() ? folder.parent_path() : folder);
}

bool Disks::Unwritable(uint8_t number, const fs::path& host) const {
    const auto drive = drives.find(number);
    if (drive != drives.end() && drive->second.writeProtected) {
        return true;
    }
    std::error_code error;
    const fs::path path = fs::weakly_canonical(host, error);
    return std::any_of(protected_.begin(), protected_.end(), [&](const fs::path& folder) {
        return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
               folder.end();
    });
}

void Disks::Insert(char letter, int n) {
    Drive& drive = Get(letter);
    drive.inserted = n >= 1 && n <= static_cast<int>(drive.diskettes.size()) ? n : 0;
    drive.root = drive.inserted != 0 ? drive.diskettes[drive.inserted - 1] : fs::path();
    drive.current.clear();
    // Whatever was put into the diskette's folder while it was out is seen.
    listings_.ForgetAll();
}

void Disks::SetFreeBytes(char letter, int64_t bytes) {
    Get(letter).freeBytes = bytes;
}

Disks::Drive* Disks::Find(uint8_t number) {
    auto found = drives.find(number);
    return found == drives.end() ? nullptr : &found->second;
}

Disks::Drive& Disks::Get(char letter) {
    Drive* drive = Find(static_cast<uint8_t>(letter - 'A' + 1));
    if (drive == nullptr) {
        throw std::invalid_argument(std::string("drive ") + letter + ": is not mapped");
    }
    return *drive;
}

Disks::Resolved Disks::Resolve(const char* path, bool wildcardLast) {
    Resolved result;
    std::string text = path;
    size_t i = 0;
    result.drive = currentDrive;
    if (text.size() >= 2 && text[1] == ':') {
        const unsigned char letter = UpperCase(static_cast<unsigned char>(text[0]));
        if (letter < 'A' || letter > 'Z') {
            result.error = platform::DosPathNotFound;
            return result;
        }
        result.drive = static_cast<uint8_t>(letter - 'A' + 1);
        i = 2;
    }
    Drive* drive = Find(result.drive);
    if (drive == nullptr) {
        result.error = platform::DosPathNotFound;
        return result;
    }
    ++drive->looks;
    const bool fromRoot = i < text.size() && (text[i] == '\\' || text[i] == '/');
    if (!fromRoot) {
        result.parts = drive->current;
    }
    std::vector<std::string> raw;
    std::string piece;
    for (; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            raw.push_back(piece);
            piece.clear();
        } else {
            piece += text[i];
        }
    }
    for (size_t k = 0; k < raw.size(); ++k) {
        const std::string& part = raw[k];
        const bool last = k + 1 == raw.size();
        if (part.empty()) {
            // A leading separator and a trailing one leave empty pieces; an inner one is wrong.
            if (k == 0 || last) {
                continue;
            }
            result.error = platform::DosPathNotFound;
            return result;
        }
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!result.parts.empty()) {
                result.parts.pop_back();
            }
            continue;
        }
        std::string name;
        if (part.find_first_not_of('.') == std::string::npos ||
            !hosttext::NormalizeDosName(part, wildcardLast && last, &name)) {
            result.error = last ? platform::DosFileNotFound : platform::DosPathNotFound;
            return result;
        }
        result.parts.push_back(name);
    }
    result.full = std::string(1, static_cast<char>('A' + result.drive - 1)) + ":\\";
    for (size_t k = 0; k < result.parts.size(); ++k) {
        result.full += (k ? "\\" : "") + result.parts[k];
    }
    return result;
}

uint16_t Disks::Ready(const Resolved& resolved) {
    if (resolved.error != 0) {
        return resolved.error;
    }
    Drive* drive = Find(resolved.drive);
    if (drive->removable && drive->inserted == 0) {
        return platform::DosDriveNotReady;
    }
    return 0;
}

bool LeavesDrive(const fs::path& entry, const fs::path& root) {
    std::error_code error;
    if (!fs::is_symlink(entry, error)) {
        return false;
    }
    // The link's own target, so that one that leads nowhere is judged by where it leads.
    fs::path target = fs::read_symlink(entry, error);
    if (target.is_relative()) {
        target = entry.parent_path() / target;
    }
    target = fs::weakly_canonical(target, error);
    const fs::path top = fs::weakly_canonical(root, error);
    const auto [end, ignored] = std::mismatch(top.begin(), top.end(), target.begin(), target.end());
    return end != top.end();
}

std::optional<fs::path> Disks::HostFind(uint8_t driveNumber, const std::vector<std::string>& parts,
                                        bool* leaves) {
    Drive* drive = Find(driveNumber);
    if (drive == nullptr || drive->root.empty()) {
        return std::nullopt;
    }
    fs::path here = drive->root;
    for (const std::string& part : parts) {
        std::error_code error;
        if (!fs::is_directory(here, error)) {
            return std::nullopt;
        }
        const std::optional<fs::path> match = listings_.Find(here, part);
        if (!match) {
            return std::nullopt;
        }
        if (LeavesDrive(*match, drive->root)) {
            if (leaves != nullptr) {
                *leaves = true;
            }
            return std::nullopt;
        }
        here = *match;
    }
    return here;
}

// The host directory that holds the resolved path's last component.
uint16_t Disks::HostParent(const Resolved& resolved, fs::path* parent) {
    if (resolved.parts.empty()) {
        return platform::DosAccessDenied;
    }
    std::vector<std::string> up(resolved.parts.begin(), resolved.parts.end() - 1);
    bool leaves = false;
    auto found = HostFind(resolved.drive, up, &leaves);
    if (leaves) {
        return platform::DosAccessDenied;
    }
    if (!found || !fs::is_directory(*found)) {
        return platform::DosPathNotFound;
    }
    *parent = *found;
    return 0;
}

uint16_t Disks::LookUp(const char* path, const char* operation, Named* named) {
    named->path = Resolve(path, false);
    if (uint16_t error = Ready(named->path)) {
        return error;
    }
    if (operation != nullptr) {
        if (uint16_t error = Inject(operation, named->path.full)) {
            return error;
        }
    }
    if (uint16_t error = HostParent(named->path, &named->parent)) {
        return error;
    }
    bool leaves = false;
    named->existing = HostFind(named->path.drive, named->path.parts, &leaves);
    return leaves ? platform::DosAccessDenied : 0;
}

std::optional<fs::path> Disks::HostPath(const std::string& dosPath) {
    const Resolved resolved = Resolve(dosPath.c_str(), false);
    if (resolved.error != 0) {
        return std::nullopt;
    }
    return HostFind(resolved.drive, resolved.parts);
}

std::string Disks::CanonicalPath(const std::string& dosPath) {
    const Resolved resolved = Resolve(dosPath.c_str(), false);
    return resolved.error != 0 ? "" : resolved.full;
}

std::string Disks::CurrentDirectory() {
    std::string full = std::string(1, static_cast<char>('A' + currentDrive - 1)) + ":\\";
    Drive* drive = Find(currentDrive);
    for (size_t k = 0; drive != nullptr && k < drive->current.size(); ++k) {
        full += (k ? "\\" : "") + drive->current[k];
    }
    return full;
}

}  // namespace sim
