// The DOS file calls of the simulated drives, carried out on the host's files.
#include "platform/sim/sim_disks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "util/dos_device_names.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr uint8_t AttrDevice = 0x40;  // what DOS finds under a device's name

// A name DOS takes for one of its devices, whatever the directory and extension (CON.CFG).
bool NamesDevice(const std::vector<std::string>& parts) {
    return !parts.empty() && dos_devices::IsDeviceName(parts.back().c_str());
}

// A DOS read-only file is a host file without the owner's write permission.
bool ReadOnly(const fs::path& file) {
    std::error_code error;
    const auto perms = fs::status(file, error).permissions();
    return !error && (perms & fs::perms::owner_write) == fs::perms::none;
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

uint16_t Disks::Inject(const std::string& operation, const std::string& dosPath) {
    if (onOperation) {
        onOperation(operation, dosPath);
    }
    return InjectedError(faults, operation, dosPath);
}

void Disks::CloseAll() {
    handles_.CloseAll();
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
    if (NamesDevice(resolved.parts)) {
        return platform::DosFileNotFound;
    }
    bool leaves = false;
    auto found = HostFind(resolved.drive, resolved.parts, &leaves);
    if (leaves) {
        return platform::DosAccessDenied;
    }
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
    if (NamesDevice(resolved.parts)) {
        return platform::DosFileNotFound;
    }
    bool leaves = false;
    auto found = HostFind(resolved.drive, resolved.parts, &leaves);
    if (leaves) {
        return platform::DosAccessDenied;
    }
    if (!found) {
        return platform::DosFileNotFound;
    }
    if (fs::is_directory(*found) ||
        (attributes & (platform::AttrDirectory | platform::AttrVolumeLabel)) != 0) {
        return platform::DosAccessDenied;
    }
    if (Unwritable(resolved.drive, *found)) {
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
    bool leaves = false;
    auto directory = HostFind(resolved.drive, resolved.parts, &leaves);
    if (leaves) {
        return platform::DosAccessDenied;
    }
    if (!directory || !fs::is_directory(*directory)) {
        return platform::DosPathNotFound;
    }
    if (dos_devices::IsDeviceName(wanted.c_str())) {
        // The device itself is found, whatever the attributes asked for.
        std::memset(found, 0, sizeof *found);
        found->attributes = AttrDevice;
        const std::string name = wanted.substr(0, wanted.find('.'));
        std::strncpy(found->name, name.c_str(), sizeof found->name - 1);
        return 0;
    }
    const bool withDirectories = (attributes & platform::AttrDirectory) != 0;
    std::vector<std::pair<std::string, fs::path>> candidates;
    if (withDirectories && !resolved.parts.empty()) {
        candidates.emplace_back(".", *directory);
        candidates.emplace_back("..", *directory);
    }
    for (const auto& [host, name] : listings_.Entries(*directory)) {
        const fs::path entry = *directory / host;
        // A host file of a device's name is one that DOS never sees.
        if (!LeavesDrive(entry, Find(resolved.drive)->root) &&
            !dos_devices::IsDeviceName(name.c_str())) {
            candidates.emplace_back(name, entry);
        }
    }
    for (const auto& [name, host] : candidates) {
        const bool isDirectory = fs::is_directory(host);
        if ((isDirectory && !withDirectories) || !hosttext::MatchesDosPattern(wanted, name)) {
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
    Named named;
    if (uint16_t error = LookUp(path, "mkdir", &named)) {
        return error;
    }
    if (NamesDevice(named.path.parts) || named.existing) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(named.path.drive);
    if (Unwritable(named.path.drive, named.parent)) {
        return platform::DosWriteProtected;
    }
    // A directory takes a cluster of its own, as on FAT; without one DOS refuses it.
    const int64_t cluster = drive->ReportedCluster();
    if (drive->freeBytes < cluster) {
        return platform::DosAccessDenied;
    }
    std::error_code error;
    const fs::path made = named.parent / hosttext::Cp437ToUtf8(named.path.parts.back());
    fs::create_directory(made, error);
    if (error) {
        return platform::DosAccessDenied;
    }
    drive->freeBytes -= cluster;
    listings_.Added(made);
    return 0;
}

uint16_t Disks::RemoveDirectory(const char* path) {
    Named named;
    if (uint16_t error = LookUp(path, "rmdir", &named)) {
        return error;
    }
    if (!named.existing || !fs::is_directory(*named.existing)) {
        return platform::DosPathNotFound;
    }
    Drive* drive = Find(named.path.drive);
    if (named.path.parts == drive->current) {
        return platform::DosCurrentDirectory;
    }
    if (named.path.parts.empty() || !fs::is_empty(*named.existing)) {
        return platform::DosAccessDenied;
    }
    if (Unwritable(named.path.drive, *named.existing)) {
        return platform::DosWriteProtected;
    }
    std::error_code error;
    fs::remove(*named.existing, error);
    listings_.Forget(named.existing->parent_path());
    if (error) {
        return platform::DosAccessDenied;
    }
    // Its cluster is free again.
    drive->freeBytes += drive->ReportedCluster();
    return 0;
}

uint16_t Disks::ChangeDirectory(const char* path) {
    const Resolved resolved = Resolve(path, false);
    if (uint16_t error = Ready(resolved)) {
        return error;
    }
    if (uint16_t error = Inject("chdir", resolved.full)) {
        return error;
    }
    if (NamesDevice(resolved.parts)) {
        return platform::DosPathNotFound;
    }
    bool leaves = false;
    auto found = HostFind(resolved.drive, resolved.parts, &leaves);
    if (leaves) {
        return platform::DosAccessDenied;
    }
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
    const std::string full = std::string(1, static_cast<char>('A' + number - 1)) + ":\\" + text;
    if (uint16_t error = Inject("getcwd", full)) {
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
    const int64_t free = std::max<int64_t>(drive->freeBytes, 0);
    const int64_t cluster = drive->ReportedCluster();
    const int64_t clusters = std::min<int64_t>(free / cluster, 0xFFFF);
    *space = {static_cast<uint16_t>(cluster / 512), static_cast<uint16_t>(clusters), 512,
              static_cast<uint16_t>(clusters)};
}

int64_t Disks::Drive::ReportedCluster() const {
    if (clusterBytes != 0) {
        return std::max<int64_t>(clusterBytes, 512);
    }
    const int64_t free = std::max<int64_t>(freeBytes, 0);
    int64_t cluster = 512;
    while (cluster < 128 * 512 && free / cluster > 0xFFFF) {
        cluster *= 2;
    }
    return cluster;
}

uint16_t Disks::DriveRemovable(uint8_t number, bool* removable) {
    *removable = false;
    Drive* drive = Find(number);
    if (drive == nullptr) {
        return platform::DosInvalidDrive;
    }
    if (!drive->answersIoctl) {
        return platform::DosInvalidFunction;
    }
    *removable = drive->removable;
    return 0;
}

uint16_t Disks::Create(const char* path, uint16_t /*attributes*/, uint16_t* handle) {
    Named named;
    if (uint16_t error = LookUp(path, "create", &named)) {
        return error;
    }
    if (NamesDevice(named.path.parts)) {
        return OpenDevice(named, handle);
    }
    if (named.existing && (fs::is_directory(*named.existing) || ReadOnly(*named.existing))) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(named.path.drive);
    if (Unwritable(named.path.drive, named.existing.value_or(named.parent))) {
        return platform::DosWriteProtected;
    }
    const uint16_t number = handles_.Free();
    if (number >= HandleTable::Limit) {
        return platform::DosTooManyOpenFiles;
    }
    const fs::path host = named.existing
                              ? *named.existing
                              : named.parent / hosttext::Cp437ToUtf8(named.path.parts.back());
    if (named.existing) {
        drive->freeBytes += drive->Charged(static_cast<int64_t>(fs::file_size(*named.existing)));
    }
    const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return platform::DosAccessDenied;
    }
    if (!named.existing) {
        listings_.Added(host);
    }
    handles_.Put(number, OpenFile{fd, named.path.full, named.path.drive, platform::OpenReadWrite});
    *handle = number;
    return 0;
}

uint16_t Disks::Open(const char* path, uint8_t mode, uint16_t* handle) {
    Named named;
    if (uint16_t error = LookUp(path, "open", &named)) {
        return error;
    }
    if ((mode & 7) > platform::OpenReadWrite) {
        return platform::DosInvalidAccessCode;
    }
    if (NamesDevice(named.path.parts)) {
        return OpenDevice(named, handle);
    }
    if (!named.existing) {
        return platform::DosFileNotFound;
    }
    if (fs::is_directory(*named.existing)) {
        return platform::DosAccessDenied;
    }
    const bool unwritable = Unwritable(named.path.drive, *named.existing);
    if ((mode & 7) != platform::OpenRead && unwritable) {
        return platform::DosWriteProtected;
    }
    const uint16_t number = handles_.Free();
    if (number >= HandleTable::Limit) {
        return platform::DosTooManyOpenFiles;
    }
    const int flags = (mode & 7) == platform::OpenRead    ? O_RDONLY
                      : (mode & 7) == platform::OpenWrite ? O_WRONLY
                                                          : O_RDWR;
    const int fd = ::open(named.existing->c_str(), flags);
    if (fd < 0) {
        return platform::DosAccessDenied;
    }
    handles_.Put(number, OpenFile{fd, named.path.full, named.path.drive,
                                  static_cast<uint8_t>(mode & 7), Device::None, unwritable});
    *handle = number;
    return 0;
}

// DOS gives a handle of the device and no file comes to be. CON is the console; every other
// device acts as NUL: what is written goes nowhere, a read finds the end at once.
uint16_t Disks::OpenDevice(const Named& named, uint16_t* handle) {
    const uint16_t number = handles_.Free();
    if (number >= HandleTable::Limit) {
        return platform::DosTooManyOpenFiles;
    }
    const int fd = ::open("/dev/null", O_RDWR);
    if (fd < 0) {
        return platform::DosAccessDenied;
    }
    const std::string& name = named.path.parts.back();
    const bool console = name.compare(0, 3, "CON") == 0 && (name.size() == 3 || name[3] == '.');
    handles_.Put(number, OpenFile{fd, named.path.full, named.path.drive, platform::OpenReadWrite,
                                  console ? Device::Console : Device::Sink});
    *handle = number;
    return 0;
}

bool Disks::IsConsole(uint16_t handle) {
    const OpenFile* file = handles_.Find(handle);
    return file != nullptr && file->device == Device::Console;
}

uint16_t Disks::Close(uint16_t handle) {
    OpenFile* file = handles_.Find(handle);
    if (file == nullptr) {
        return platform::DosInvalidHandle;
    }
    const uint16_t error = Inject("close", file->dosPath);
    // A failed close still lets the handle go, as DOS does once it has tried.
    handles_.Release(handle);
    return error;
}

bool Disks::IsDevice(uint16_t handle) {
    const OpenFile* file = handles_.Find(handle);
    return handle < HandleTable::First || (file != nullptr && file->device != Device::None);
}

uint16_t Disks::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done) {
    *done = 0;
    OpenFile* file = handles_.Find(handle);
    if (file == nullptr) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("read", file->dosPath)) {
        return error;
    }
    if (file->mode == platform::OpenWrite) {
        return platform::DosAccessDenied;
    }
    const ssize_t got = ::read(file->fd, buffer, count);
    if (got < 0) {
        return platform::DosAccessDenied;
    }
    *done = static_cast<uint16_t>(got);
    return 0;
}

uint16_t Disks::Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done) {
    *done = 0;
    OpenFile* file = handles_.Find(handle);
    if (file == nullptr) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("write", file->dosPath)) {
        return error;
    }
    if (file->mode == platform::OpenRead) {
        return platform::DosAccessDenied;
    }
    if (file->device != Device::None) {
        *done = count;
        return 0;
    }
    Drive* drive = Find(file->drive);
    if (file->writeProtected || drive->writeProtected) {
        return platform::DosWriteProtected;
    }
    const off_t position = ::lseek(file->fd, 0, SEEK_CUR);
    const off_t size = ::lseek(file->fd, 0, SEEK_END);
    ::lseek(file->fd, position, SEEK_SET);
    if (count == 0) {
        // A write of nothing sets the file's end at the current position.
        if (::ftruncate(file->fd, position) != 0) {
            return platform::DosAccessDenied;
        }
        drive->freeBytes += drive->Charged(size) - drive->Charged(position);
        return 0;
    }
    // A full disk takes what fits and reports it through the count, not as an error: the file
    // may grow to the end of the last cluster that the free space pays for.
    const int64_t room = drive->Charged(size) + std::max<int64_t>(drive->freeBytes, 0);
    const int64_t largest =
        drive->clusterBytes == 0 ? room : room / drive->clusterBytes * drive->clusterBytes;
    const int64_t allowed =
        std::clamp<int64_t>(std::max<int64_t>(largest, size) - position, 0, count);
    const ssize_t wrote = ::write(file->fd, buffer, static_cast<size_t>(allowed));
    if (wrote < 0) {
        return platform::DosAccessDenied;
    }
    drive->freeBytes -=
        drive->Charged(std::max<int64_t>(size, position + wrote)) - drive->Charged(size);
    *done = static_cast<uint16_t>(wrote);
    return 0;
}

uint16_t Disks::Delete(const char* path) {
    Named named;
    if (uint16_t error = LookUp(path, "delete", &named)) {
        return error;
    }
    if (NamesDevice(named.path.parts) || !named.existing) {
        return platform::DosFileNotFound;
    }
    // DOS deletes no directory and no read-only file.
    if (fs::is_directory(*named.existing) || ReadOnly(*named.existing)) {
        return platform::DosAccessDenied;
    }
    Drive* drive = Find(named.path.drive);
    if (Unwritable(named.path.drive, *named.existing)) {
        return platform::DosWriteProtected;
    }
    drive->freeBytes += drive->Charged(static_cast<int64_t>(fs::file_size(*named.existing)));
    std::error_code error;
    fs::remove(*named.existing, error);
    listings_.Forget(named.existing->parent_path());
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::Rename(const char* from, const char* to) {
    Named source;
    if (uint16_t error = LookUp(from, "rename", &source)) {
        return error;
    }
    Named target;
    if (uint16_t error = LookUp(to, nullptr, &target)) {
        return error;
    }
    if (NamesDevice(source.path.parts) || NamesDevice(target.path.parts)) {
        return platform::DosFileNotFound;
    }
    if (source.path.drive != target.path.drive) {
        return platform::DosNotSameDevice;
    }
    if (!source.existing || fs::is_directory(*source.existing)) {
        return platform::DosFileNotFound;
    }
    if (target.existing) {
        return platform::DosAccessDenied;
    }
    if (Unwritable(source.path.drive, *source.existing) ||
        Unwritable(target.path.drive, target.parent)) {
        return platform::DosWriteProtected;
    }
    std::error_code error;
    fs::rename(*source.existing, target.parent / hosttext::Cp437ToUtf8(target.path.parts.back()),
               error);
    listings_.Forget(source.existing->parent_path());
    listings_.Forget(target.parent);
    return error ? platform::DosAccessDenied : 0;
}

uint16_t Disks::SetFileTime(uint16_t handle, uint16_t time, uint16_t date) {
    OpenFile* file = handles_.Find(handle);
    if (file == nullptr) {
        return platform::DosInvalidHandle;
    }
    if (uint16_t error = Inject("settime", file->dosPath)) {
        return error;
    }
    if (file->device != Device::None) {
        return 0;
    }
    if (file->writeProtected) {
        return platform::DosWriteProtected;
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
    return ::futimens(file->fd, times) == 0 ? 0 : platform::DosAccessDenied;
}

}  // namespace sim
