// The archive program on an arbitrary payload behind its program image, unpacking, listing or
// testing on the simulated PC: it always ends with one of its exit codes, never writes outside
// the current directory, and leaves no file behind that it did not unpack whole.
#include <filesystem>
#include <string>

#include "archive/archive_program.h"
#include "fuzz_input.h"
#include "platform/dos_files.h"
#include "platform/sim/sim_pc.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const char* tails[] = {"", "/L", "/T"};
    const char* tail = tails[input.Byte() % 3];
    // A small MZ image with the program's mark stands for the DOS program.
    std::string image(64, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[2] = 64;
    image[4] = 1;
    image.replace(32, sizeof archive::ProgramMark, archive::ProgramMark,
                  sizeof archive::ProgramMark);
    const fs::path driveC = FreshDirectory("c");
    WriteHostFile(driveC / "P.EXE", image + input.Rest());
    fs::create_directory(driveC / "OUT");
    uint8_t code = 0;
    {
        sim::SimPc pc;
        pc.disks.MapDrive('C', driveC);
        // Highly packed streams could otherwise fill the host's disk.
        pc.disks.SetFreeBytes('C', 1 << 20);
        FUZZ_CHECK(platform::DosChangeDirectory("C:\\OUT") == 0);
        try {
            code = archive::RunArchiveProgram("C:\\P.EXE", tail);
        } catch (const sim::ScriptExhausted&) {
            // Two entries of one name: the second asks before it replaces, and no one answers.
            return 0;
        }
    }
    FUZZ_CHECK(code <= archive::ExitBadOption);
    for (const auto& entry : fs::directory_iterator(driveC)) {
        FUZZ_CHECK(entry.path().filename() == "P.EXE" || entry.path().filename() == "OUT");
    }
    if (tail[0] != 0) {
        FUZZ_CHECK(fs::is_empty(driveC / "OUT"));
    }
    return 0;
}
