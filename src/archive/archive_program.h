// The self-extracting archive program: what our DOS program does when started, and what the
// simulated PC does when it runs an archive. It reaches the machine only through the platform's
// DOS calls, so on the simulated PC its output is captured and its questions answered as on DOS.
#pragma once

#include <cstdint>

namespace archive {

// Text that the archive program's image holds, by which the simulated PC knows it.
constexpr char ProgramMark[] = "setup86 archive";

// Exit codes of the archive program.
enum ArchiveExit : uint8_t {
    ExitUnpacked = 0,      // done (or listed, or tested whole)
    ExitDamaged = 1,       // not an archive, damaged, or a file's CRC-32 or size wrong
    ExitDiskFull = 2,      // the disk filled up while a file was written
    ExitCannotCreate = 3,  // a file or directory could not be created or written
    ExitCannotRead = 4,    // the archive's own file could not be opened or read
    ExitBadOption = 5,     // an option other than /L and /T
};

// Runs the archive held in the program file at path with the command tail: no option unpacks
// into the current directory, /L lists, /T tests without writing.
[[nodiscard]] uint8_t RunArchiveProgram(const char* path, const char* commandTail);

}  // namespace archive
