// The simulated DOS's handle table: the open files by handle, each a host file descriptor with
// the DOS path, drive and access mode it was opened with.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sim {

// A DOS device opened by its name, with no file behind it: the console reads the keyboard and
// writes the screen; every other device swallows what is written and reads as empty.
enum class Device : uint8_t { None, Console, Sink };

struct OpenFile {
    int fd = -1;
    std::string dosPath;
    uint8_t drive = 0;
    uint8_t mode = 0;
    Device device = Device::None;
    bool writeProtected = false;  // on a medium DOS may read but not change
};

class HandleTable {
  public:
    // Handles 0 to 4 are the standard devices; a program has at most 20.
    static constexpr uint16_t First = 5;
    static constexpr uint16_t Limit = 20;

    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable();

    // The lowest handle not in use; Limit when all are.
    uint16_t Free() const;
    void Put(uint16_t handle, const OpenFile& file);
    // The open file of a handle; null when the handle is not open.
    OpenFile* Find(uint16_t handle);
    // Closes the host file and lets the handle go.
    void Release(uint16_t handle);
    void CloseAll();

  private:
    std::map<uint16_t, OpenFile> files_;
};

}  // namespace sim
