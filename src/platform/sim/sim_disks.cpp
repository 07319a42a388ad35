#include "platform/sim/sim_disks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/sim/cp437.h"
#include "util/case_tables.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr int64_t FixedDiskFree = 32 * 1024 * 1024;
constexpr int64_t DisketteFree = 1457664;

// A DOS read-only file is a host file without the owner's write permission.
bool ReadOnly(const std::filesystem::path& file) {
    std::error_code error;
    const auto perms = std::filesystem::status(file, error).permissions();
    return !error && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}
constexpr uint16_t FirstFileHandle = 5;
constexpr uint16_t HandleLimit = 20;

bool ForbiddenInName(unsigned char ch) {
    return ch < 0x20 || std::strchr("\"*+,/:;<=>?[\\]|", ch) != nullptr;
}

std::string UpperDos(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        ch = static_cast<char>(UpperCaseTable[static_cast<unsigned char>(ch)]);
    }
    return out;
}

// The 11-character form DOS compares names in: name padded to 8, extension to 3.
std::string FcbForm(const std::string& name) {
    const size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto expand = [](std::string part, size_t width) {
        const size_t star = part.find('*');
        if (star != std::string::npos) {
            part = part.substr(0, star) + std::string(width, '?');
        }
        part.resize(width, ' ');
        return part.substr(0, width);
    };
    return expand(base, 8) + expand(ext, 3);
}

bool Matches(const std::string& pattern, const std::string& name) {
    const std::string p = FcbForm(pattern);
    const std::string n = FcbForm(name);
    for (size_t i = 0; i < 11; ++i) {
        if (p[i] != '?' && p[i] != n[i]) {
            return false;
        }
    }
    return true;
}

// The DOS name a host directory entry goes by; empty when it has none.
std::string DosNameOfHost(const fs::path& entry) {
    std::string name;
    try {
        if (!NormalizeDosName(Utf8ToCp437(entry.filename().string()), false, &name)) {
            return "";
        }
    } catch (const std::invalid_argument&) {
        return "";
    }
    return name;
}

void DosTimeOf(const fs::path& path, uint16_t* time, uint16_t* date) {
    struct stat info {};
    *time = 0;
    *date = (1 << 5) | 1;
    if (stat(path.c_str(), &info) != 0) {
        return;
    }
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    if (local.tm_year < 80) {
        return;
    }
    *time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    *date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                  local.tm_mday);
}

}  // namespace

bool NormalizeDosName(const std::string& raw, bool wildcards, std::string* name) {
    if (raw.empty()) {
        return false;
    }
    const size_t dot = raw.find('.');
    std::string base = raw.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : raw.substr(dot + 1);
    if (ext.find('.') != std::string::npos) {
        return false;
    }
    for (const std::string* part : {&base, &ext}) {
        for (unsigned char ch : *part) {
            if (ForbiddenInName(ch) && !(wildcards && (ch == '*' || ch == '?'))) {
                return false;
            }
        }
    }
    auto trimRight = [](std::string& part) {
        while (!part.empty() && part.back() == ' ') {
            part.pop_back();
        }
    };
    trimRight(base);
    trimRight(ext);
    if (base.empty() && !(wildcards && !ext.empty())) {
        return false;
    }
    base = UpperDos(base.substr(0, 8));
    ext = UpperDos(ext.substr(0, 3));
    *name = ext.empty() ? base : base + "." + ext;
    return true;
}

Disks::~Disks() {
    CloseAll();
}

void Disks::CloseAll() {
    for (auto& [handle, file] : handles_) {
        ::close(file.fd);
    }
    handles_.clear();
}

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
    Insert(letter, hostDirectories.empty() ? 0 : 1);
}

void Disks::Insert(char letter, int n) {
    Drive& drive = Get(letter);
    drive.inserted = n >= 1 && n <= static_cast<int>(drive.diskettes.size()) ? n : 0;
    drive.root = drive.inserted != 0 ? drive.diskettes[drive.inserted - 1] : fs::path();
    drive.current.clear();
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
        const unsigned char letter = UpperCaseTable[static_cast<unsigned char>(text[0])];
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
            !NormalizeDosName(part, wildcardLast && last, &name)) {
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

std::optional<fs::path> Disks::HostFind(uint8_t driveNumber,
                                        const std::vector<std::string>& parts) {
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
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(here, error)) {
            entries.push_back(entry.path());
        }
        std::sort(entries.begin(), entries.end());
        std::optional<fs::path> match;
        for (const fs::path& entry : entries) {
            if (DosNameOfHost(entry) == part) {
                match = entry;
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        here = *match;
    }
    return here;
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

uint16_t Disks::Inject(const std::string& operation, const std::string& dosPath) {
    if (onOperation) {
        onOperation(operation, dosPath);
    }
    for (Fault& fault : faults) {
        if (!fault.operation.empty() && fault.operation != operation) {
            continue;
        }
        if (!fault.pathContains.empty() &&
            dosPath.find(UpperDos(fault.pathContains)) == std::string::npos) {
            continue;
        }
        ++fault.matched;
        if (fault.nth == 0 || fault.nth == fault.matched) {
            return fault.code;
        }
    }
    return 0;
}

// The lowest handle not in use; HandleLimit when all are.
uint16_t Disks::FreeHandle() const {
    uint16_t number = FirstFileHandle;
    while (number < HandleLimit && handles_.count(number) != 0) {
        ++number;
    }
    return number;
}

// The host directory that holds the resolved path's last component.
uint16_t Disks::HostParent(const Resolved& resolved, fs::path* parent) {
    if (resolved.parts.empty()) {
        return platform::DosAccessDenied;
    }
    std::vector<std::string> up(resolved.parts.begin(), resolved.parts.end() - 1);
    auto found = HostFind(resolved.drive, up);
    if (!found || !fs::is_directory(*found)) {
        return platform::DosPathNotFound;
    }
    *parent = *found;
    return 0;
}

uint16_t Disks::GetAttributes(const char* path, uint16_t* attributes) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("attributes", resolved.full)) {
        return error;
    }
    fs::path parent;
    if (!resolved.parts.empty()) {
        if (uint16_t error = HostParent(resolved, &parent)) {
            return error;
        }
    }
    auto found = HostFind(resolved.drive, resolved.parts);
    if (!found) {
        return platform::DosFileNotFound;
    }
    *attributes = fs::is_directory(*found) ? platform::AttrDirectory
                  : ReadOnly(*found)       ? platform::AttrArchive | platform::AttrReadOnly
                                           : platform::AttrArchive;
    return 0;
}

uint16_t Disks::SetAttributes(const char* path, uint16_t attributes) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("setattributes", resolved.full)) {
        return error;
    }
    auto found = HostFind(resolved.drive, resolved.parts);
    if (!found) {
        return platform::DosFileNotFound;
    }
    if (fs::is_directory(*found) ||
        (attributes & (platform::AttrDirectory | platform::AttrVolumeLabel)) != 0) {
        return platform::DosAccessDenied;
    }
    if (Find(resolved.drive)->writeProtected) {
        return platform::DosWriteProtected;
    }
    std::error_code error;
    fs::permissions(*found, fs::perms::owner_write,
                    (attributes & platform::AttrReadOnly) != 0 ? fs::perm_options::remove
                                                               : fs::perm_options::add,
                    error);
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::FindFirst(const char* pattern, uint16_t attributes, platform::DosFindData* found) {
    Resolved resolved = Resolve(pattern, true);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("findfirst", resolved.full)) {
        return error;
    }
    if (resolved.parts.empty()) {
        return platform::DosNoMoreFiles;
    }
    const std::string wanted = resolved.parts.back();
    resolved.parts.pop_back();
    auto directory = HostFind(resolved.drive, resolved.parts);
    if (!directory || !fs::is_directory(*directory)) {
        return platform::DosPathNotFound;
    }
    const bool withDirectories = (attributes & platform::AttrDirectory) != 0;
    std::vector<std::pair<std::string, fs::path>> candidates;
    if (withDirectories && !resolved.parts.empty()) {
        candidates.emplace_back(".", *directory);
        candidates.emplace_back("..", *directory);
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(*directory)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = DosNameOfHost(entry);
        if (!name.empty()) {
            candidates.emplace_back(name, entry);
        }
    }
    for (const auto& [name, host] : candidates) {
        const bool isDirectory = fs::is_directory(host);
        if ((isDirectory && !withDirectories) || !Matches(wanted, name)) {
            continue;
        }
        std::memset(found, 0, sizeof *found);
        found->attributes = isDirectory ? platform::AttrDirectory : platform::AttrArchive;
        found->size = isDirectory ? 0 : static_cast<uint32_t>(fs::file_size(host));
        DosTimeOf(host, &found->time, &found->date);
        std::strncpy(found->name, name.c_str(), sizeof found->name - 1);
        return 0;
    }
    return platform::DosNoMoreFiles;
}

uint16_t Disks::MakeDirectory(const char* path) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("mkdir", resolved.full)) {
        return error;
    }
    fs::path parent;
    if (uint16_t error = HostParent(resolved, &parent)) {
        return error;
    }
    if (HostFind(resolved.drive, resolved.parts)) {
        return platform::DosAccessDenied;
    }
    if (Find(resolved.drive)->writeProtected) {
        return platform::DosWriteProtected;
    }
    std::error_code error;
    fs::create_directory(parent / Cp437ToUtf8(resolved.parts.back()), error);
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::ChangeDirectory(const char* path) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("chdir", resolved.full)) {
        return error;
    }
    auto found = HostFind(resolved.drive, resolved.parts);
    if (!found || !fs::is_directory(*found)) {
        return platform::DosPathNotFound;
    }
    Find(resolved.drive)->current = resolved.parts;
    return 0;
}

uint16_t Disks::GetCurrentDirectory(uint8_t driveNumber, char* path) {
    const uint8_t number = driveNumber == 0 ? currentDrive : driveNumber;
    Drive* drive = Find(number);
    if (drive == nullptr) {
        return platform::DosInvalidDrive;
    }
    std::string text;
    for (size_t k = 0; k < drive->current.size(); ++k) {
        text += (k ? "\\" : "") + drive->current[k];
    }
    if (uint16_t error =
            Inject("getcwd", std::string(1, static_cast<char>('A' + number - 1)) + ":\\" + text)) {
        return error;
    }
    std::strncpy(path, text.c_str(), 63);
    path[63] = 0;
    return 0;
}

void Disks::SelectDrive(uint8_t drive) {
    if (Find(drive) != nullptr) {
        currentDrive = drive;
    }
}

void Disks::GetDiskSpace(uint8_t driveNumber, platform::DosDiskSpace* space) {
    const uint8_t number = driveNumber == 0 ? currentDrive : driveNumber;
    Drive* drive = Find(number);
    *space = {0xFFFF, 0, 0, 0};
    if (drive == nullptr || (drive->removable && drive->inserted == 0) ||
        Inject("diskspace", std::string(1, static_cast<char>('A' + number - 1)) + ":\\") != 0) {
        return;
    }
    // The smallest cluster that lets the free space be told in 16 bits, as DOS reports it.
    const int64_t free = std::max<int64_t>(drive->freeBytes, 0);
    uint16_t sectors = 1;
    while (sectors < 128 && free / (512 * sectors) > 0xFFFF) {
        sectors = static_cast<uint16_t>(sectors * 2);
    }
    const int64_t clusters = std::min<int64_t>(free / (512 * sectors), 0xFFFF);
    *space = {sectors, static_cast<uint16_t>(clusters), 512, static_cast<uint16_t>(clusters)};
}

uint16_t Disks::Create(const char* path, uint16_t /*attributes*/, uint16_t* handle) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("create", resolved.full)) {
        return error;
    }
    fs::path parent;
    if (uint16_t error = HostParent(resolved, &parent)) {
        return error;
    }
    auto existing = HostFind(resolved.drive, resolved.parts);
    if (existing && (fs::is_directory(*existing) || ReadOnly(*existing))) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(resolved.drive);
    if (drive->writeProtected) {
        return platform::DosWriteProtected;
    }
    const uint16_t number = FreeHandle();
    if (number >= HandleLimit) {
        return platform::DosTooManyOpenFiles;
    }
    const fs::path host = existing ? *existing : parent / Cp437ToUtf8(resolved.parts.back());
    if (existing) {
        drive->freeBytes += static_cast<int64_t>(fs::file_size(*existing));
    }
    const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return platform::DosAccessDenied;
    }
    handles_[number] = OpenFile{fd, resolved.full, resolved.drive, platform::OpenReadWrite};
    *handle = number;
    return 0;
}

uint16_t Disks::Open(const char* path, uint8_t mode, uint16_t* handle) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("open", resolved.full)) {
        return error;
    }
    if ((mode & 7) > platform::OpenReadWrite) {
        return platform::DosInvalidAccessCode;
    }
    fs::path parent;
    if (uint16_t error = HostParent(resolved, &parent)) {
        return error;
    }
    auto existing = HostFind(resolved.drive, resolved.parts);
    if (!existing) {
        return platform::DosFileNotFound;
    }
    if (fs::is_directory(*existing)) {
        return platform::DosAccessDenied;
    }
    if ((mode & 7) != platform::OpenRead && Find(resolved.drive)->writeProtected) {
        return platform::DosWriteProtected;
    }
    const uint16_t number = FreeHandle();
    if (number >= HandleLimit) {
        return platform::DosTooManyOpenFiles;
    }
    const int flags = (mode & 7) == platform::OpenRead    ? O_RDONLY
                      : (mode & 7) == platform::OpenWrite ? O_WRONLY
                                                          : O_RDWR;
    const int fd = ::open(existing->c_str(), flags);
    if (fd < 0) {
        return platform::DosAccessDenied;
    }
    handles_[number] = OpenFile{fd, resolved.full, resolved.drive, static_cast<uint8_t>(mode & 7)};
    *handle = number;
    return 0;
}

uint16_t Disks::Close(uint16_t handle) {
    auto file = handles_.find(handle);
    if (file == handles_.end()) {
        return platform::DosInvalidHandle;
    }
    const uint16_t error = Inject("close", file->second.dosPath);
    // A failed close still lets the handle go, as DOS does once it has tried.
    ::close(file->second.fd);
    handles_.erase(file);
    return error;
}

uint16_t Disks::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done) {
    *done = 0;
    auto file = handles_.find(handle);
    if (file == handles_.end()) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("read", file->second.dosPath)) {
        return error;
    }
    if (file->second.mode == platform::OpenWrite) {
        return platform::DosAccessDenied;
    }
    const ssize_t got = ::read(file->second.fd, buffer, count);
    if (got < 0) {
        return platform::DosAccessDenied;
    }
    *done = static_cast<uint16_t>(got);
    return 0;
}

uint16_t Disks::Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done) {
    *done = 0;
    auto file = handles_.find(handle);
    if (file == handles_.end()) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("write", file->second.dosPath)) {
        return error;
    }
    if (file->second.mode == platform::OpenRead) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(file->second.drive);
    if (drive->writeProtected) {
        return platform::DosWriteProtected;
    }
    const off_t position = ::lseek(file->second.fd, 0, SEEK_CUR);
    const off_t size = ::lseek(file->second.fd, 0, SEEK_END);
    ::lseek(file->second.fd, position, SEEK_SET);
    if (count == 0) {
        // A write of nothing sets the file's end at the current position.
        if (::ftruncate(file->second.fd, position) != 0) {
            return platform::DosAccessDenied;
        }
        drive->freeBytes += size - position;
        return 0;
    }
    // A full disk takes what fits and reports it through the count, not as an error.
    const int64_t growth = std::max<int64_t>(0, position + count - size);
    int64_t allowed = count;
    if (growth > drive->freeBytes) {
        allowed = count - (growth - std::max<int64_t>(drive->freeBytes, 0));
    }
    const ssize_t wrote = ::write(file->second.fd, buffer, static_cast<size_t>(allowed));
    if (wrote < 0) {
        return platform::DosAccessDenied;
    }
    drive->freeBytes -= std::max<int64_t>(0, position + wrote - size);
    *done = static_cast<uint16_t>(wrote);
    return 0;
}

uint16_t Disks::Delete(const char* path) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("delete", resolved.full)) {
        return error;
    }
    fs::path parent;
    if (uint16_t error = HostParent(resolved, &parent)) {
        return error;
    }
    auto existing = HostFind(resolved.drive, resolved.parts);
    if (!existing) {
        return platform::DosFileNotFound;
    }
    if (fs::is_directory(*existing)) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(resolved.drive);
    if (drive->writeProtected) {
        return platform::DosWriteProtected;
    }
    drive->freeBytes += static_cast<int64_t>(fs::file_size(*existing));
    std::error_code error;
    fs::remove(*existing, error);
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::Rename(const char* from, const char* to) {
    const Resolved source = Resolve(from, false);
    if (uint16_t error = Ready(source)) {
        return error;
    }
    const Resolved target = Resolve(to, false);
    if (uint16_t error = Ready(target)) {
        return error;
    }
    if (uint16_t error = Inject("rename", source.full)) {
        return error;
    }
    if (source.drive != target.drive) {
        return platform::DosNotSameDevice;
    }
    fs::path sourceParent;
    if (uint16_t error = HostParent(source, &sourceParent)) {
        return error;
    }
    auto existing = HostFind(source.drive, source.parts);
    if (!existing || fs::is_directory(*existing)) {
        return platform::DosFileNotFound;
    }
    fs::path targetParent;
    if (uint16_t error = HostParent(target, &targetParent)) {
        return error;
    }
    if (HostFind(target.drive, target.parts)) {
        return platform::DosAccessDenied;
    }
    if (Find(source.drive)->writeProtected) {
        return platform::DosWriteProtected;
    }
    std::error_code error;
    fs::rename(*existing, targetParent / Cp437ToUtf8(target.parts.back()), error);
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::SetFileTime(uint16_t handle, uint16_t time, uint16_t date) {
    auto file = handles_.find(handle);
    if (file == handles_.end()) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("settime", file->second.dosPath)) {
        return error;
    }
    std::tm local{};
    local.tm_year = (date >> 9) + 80;
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 63;
    local.tm_sec = (time & 31) * 2;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::futimens(file->second.fd, times) == 0 ? 0 : platform::DosAccessDenied;
}

}  // namespace sim
