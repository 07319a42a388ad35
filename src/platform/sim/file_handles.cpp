#include "platform/sim/file_handles.h"

#include <unistd.h>

namespace sim {

HandleTable::~HandleTable() {
    CloseAll();
}

uint16_t HandleTable::Free() const {
    uint16_t number = First;
    while (number < Limit && files_.count(number) != 0) {
        ++number;
    }
    return number;
}

void HandleTable::Put(uint16_t handle, const OpenFile& file) {
    files_[handle] = file;
}

OpenFile* HandleTable::Find(uint16_t handle) {
    auto found = files_.find(handle);
    return found == files_.end() ? nullptr : &found->second;
}

void HandleTable::Release(uint16_t handle) {
    auto found = files_.find(handle);
    if (found != files_.end()) {
        ::close(found->second.fd);
        files_.erase(found);
    }
}

void HandleTable::CloseAll() {
    for (auto& [handle, file] : files_) {
        ::close(file.fd);
    }
    files_.clear();
}

}  // namespace sim
