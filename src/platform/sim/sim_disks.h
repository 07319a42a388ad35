// The simulated drives: DOS paths mapped onto host directories, with DOS names, DOS error
// codes, diskette changes, free space and an error injector. A DOS path never reaches outside
// the host directory of its drive: ".." at a drive's root stays at the root, as on DOS, and a
// symbolic link that leads out of it is refused (access denied). A device name (CON, NUL, PRN,
// ...) names the device in every call, whatever the directory and the host's files, as on DOS.
// The drives, diskettes and paths are in sim_drives.cpp, the DOS file calls carried out on
// the host's files in sim_disks.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/sim/fault_injector.h"
#include "platform/sim/file_handles.h"
#include "platform/sim/host_listings.h"

namespace sim {

// Whether a host directory entry is a symbolic link that leads out of root.
bool LeavesDrive(const std::filesystem::path& entry, const std::filesystem::path& root);

class Disks {
  public:
    struct Drive {
        std::filesystem::path root;  // the host directory of the medium in the drive
        bool removable = false;
        bool answersIoctl = true;  // false: a CD-ROM, which does not answer "is it removable"
        std::vector<std::filesystem::path> diskettes;
        int inserted = 0;  // 1-based; 0 = no diskette
        bool writeProtected = false;
        int64_t freeBytes = 0;
        // 0: a file takes its bytes; else whole clusters of this many bytes, as on a FAT disk.
        int64_t clusterBytes = 0;
        int64_t Charged(int64_t size) const {
            return clusterBytes == 0 ? size
                                     : (size + clusterBytes - 1) / clusterBytes * clusterBytes;
        }
        // The cluster DOS reports: clusterBytes, else the smallest that lets the free space be
        // told in 16 bits. A directory takes one of them.
        int64_t ReportedCluster() const;
        std::vector<std::string> current;  // the current directory's components
        uint64_t looks = 0;                // path operations on the drive
    };

    std::map<uint8_t, Drive> drives;  // by drive number, A = 1
    uint8_t currentDrive = 3;
    std::vector<Fault> faults;
    // Called as each file operation starts, with its name (as in Fault) and full DOS path,
    // before the faults are looked at: what a sweep over the operations enumerates.
    std::function<void(const std::string& operation, const std::string& path)> onOperation;

    void MapDrive(char letter, const std::filesystem::path& hostDirectory);
    // A diskette drive holding one of the directories; the first is inserted. The directories
    // are the author's: DOS reads them and never changes them (see Protect).
    void MapDiskettes(char letter, const std::vector<std::filesystem::path>& hostDirectories);
    // Nothing in the host folder or below it is ever changed: what would change it is refused
    // as on a write-protected diskette.
    void Protect(const std::filesystem::path& hostFolder);
    // Inserts diskette n (1-based) or none (0); the drive's current directory becomes its root.
    void Insert(char letter, int n);
    void SetFreeBytes(char letter, int64_t bytes);
    Drive* Find(uint8_t number);
    Drive& Get(char letter);

    // The host path of an existing file or directory named by a full DOS path; empty when there
    // is none.
    std::optional<std::filesystem::path> HostPath(const std::string& dosPath);
    // The full DOS path a path names, upper-cased and completed; empty when it names none.
    std::string CanonicalPath(const std::string& dosPath);
    // The current directory of the current drive in full form, as C:\WORK.
    std::string CurrentDirectory();

    // Of the attributes only read-only is kept, as the host file's want of write permission.
    uint16_t GetAttributes(const char* path, uint16_t* attributes);
    uint16_t SetAttributes(const char* path, uint16_t attributes);
    uint16_t FindFirst(const char* pattern, uint16_t attributes, platform::DosFindData* found);
    uint16_t MakeDirectory(const char* path);
    uint16_t RemoveDirectory(const char* path);
    uint16_t ChangeDirectory(const char* path);
    uint16_t GetCurrentDirectory(uint8_t drive, char* path);
    void SelectDrive(uint8_t drive);
    void GetDiskSpace(uint8_t drive, platform::DosDiskSpace* space);
    uint16_t DriveRemovable(uint8_t drive, bool* removable);
    uint16_t Create(const char* path, uint16_t attributes, uint16_t* handle);
    uint16_t Open(const char* path, uint8_t mode, uint16_t* handle);
    uint16_t Close(uint16_t handle);
    // The handle is open on a device (the standard handles are the console's).
    bool IsDevice(uint16_t handle);
    uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t* done);
    uint16_t Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t* done);
    uint16_t Delete(const char* path);
    uint16_t Rename(const char* from, const char* to);
    uint16_t SetFileTime(uint16_t handle, uint16_t time, uint16_t date);
    // Whether the handle is the console opened by its name (CON), which the PC reads and writes
    // through its keyboard and screen.
    bool IsConsole(uint16_t handle);
    // DOS closes the files of a program that ends.
    void CloseAll();
    // The host folders are looked at afresh: a child program may have changed them behind DOS.
    void ForgetListings() { listings_.ForgetAll(); }
    // The entries of host folders read to list them, for tests that bound that work.
    uint64_t HostEntriesRead() const { return listings_.EntriesRead(); }

  private:
    struct Resolved {
        uint16_t error = 0;
        uint8_t drive = 0;
        std::vector<std::string> parts;  // upper-cased 8.3 components from the root
        std::string full;                // the full DOS path, for the error injector
    };
    // A name in a directory, looked up for an operation on it.
    struct Named {
        Resolved path;
        std::filesystem::path parent;                   // the host directory that holds it
        std::optional<std::filesystem::path> existing;  // the host file or directory, if any
    };

    Resolved Resolve(const char* path, bool wildcardLast);
    uint16_t OpenDevice(const Named& named, uint16_t* handle);
    // Whether a change to the host file or directory is refused: the drive is write-protected,
    // or the host path lies in a protected folder.
    bool Unwritable(uint8_t drive, const std::filesystem::path& host) const;
    // The drive of a resolved path, ready for use; an error when it holds no diskette.
    uint16_t Ready(const Resolved& resolved);
    // The host file or directory of the components; empty when there is none, or when one of
    // them is a symbolic link that leads out of the drive's folder (then leaves is set), which
    // DOS is never let through.
    std::optional<std::filesystem::path> HostFind(uint8_t drive,
                                                  const std::vector<std::string>& parts,
                                                  bool* leaves = nullptr);
    uint16_t HostParent(const Resolved& resolved, std::filesystem::path* parent);
    // Resolves a path for an operation on the name it ends in: the drive ready, the fault
    // injector asked (unless operation is null), the directory that holds the name found.
    uint16_t LookUp(const char* path, const char* operation, Named* named);
    // Tells onOperation of the operation, then asks the fault injector.
    uint16_t Inject(const std::string& operation, const std::string& dosPath);

    HandleTable handles_;
    HostListings listings_;
    std::vector<std::filesystem::path> protected_;  // weakly canonical
};

}  // namespace sim
