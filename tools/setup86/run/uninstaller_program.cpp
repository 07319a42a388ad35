#include "run/uninstaller_program.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/uninstaller_flow.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_texts.h"

namespace {

// Copies the block of record's size that starts with the counted start marker and ends with
// the end marker.
template <typename Record>
void CopyBlock(const std::vector<unsigned char>& program, const char* start, const char* end,
               Record& record) {
    const std::string startMarker = std::string("\x08") + start;
    const auto found =
        std::search(program.begin(), program.end(), startMarker.begin(), startMarker.end());
    if (found == program.end() || std::search(found + 1, program.end(), startMarker.begin(),
                                              startMarker.end()) != program.end()) {
        throw std::runtime_error(std::string("the uninstaller's program holds not one \"") + start +
                                 "\" marker");
    }
    const size_t at = static_cast<size_t>(found - program.begin());
    const std::string endMarker = std::string("\x08") + end;
    const size_t endAt = at + sizeof(Record) - endMarker.size();
    if (at + sizeof(Record) > program.size() ||
        !std::equal(endMarker.begin(), endMarker.end(), program.begin() + endAt)) {
        throw std::runtime_error(std::string("the uninstaller's program holds a damaged \"") +
                                 start + "\" block");
    }
    std::memcpy(&record, program.data() + at, sizeof(Record));
}

}  // namespace

void LoadUninstallerBlocks(const std::vector<unsigned char>& program) {
    CopyBlock(program, "INSTUNI1", "INSTUNI2", Uninstall);
    CopyBlock(program, "UNITEXT1", "UNITEXT2", UninstallerTexts);
}

void RunUninstallerProgram(const std::vector<unsigned char>& program) {
    LoadUninstallerBlocks(program);
    UninstallerMain();
}
