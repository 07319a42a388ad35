// The definition block found in an arbitrary program file, and a whole installation run on the
// block found: finding never reads past the file and gives a whole block between its markers.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/install_definition.h"
#include "product/marked_blocks.h"
#include "fuzz_input.h"
#include "fuzz_pc.h"

namespace {

// Accepts the target, answers each question and diskette prompt, then gives up.
constexpr char Keys[] = "Enter Enter 'Y' Enter disk=2 Enter Enter Enter Esc Enter Esc Enter";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> program(data, data + size);
    size_t at = 0;
    try {
        at = FindDefinitionBlock(program, "INSTALL.EXE");
    } catch (const std::runtime_error&) {
        return 0;
    }
    FUZZ_CHECK(at + DefinitionSize <= size);
    FUZZ_CHECK(std::memcmp(data + at + 1, "INSTBOS1", 8) == 0);
    FUZZ_CHECK(std::memcmp(data + at + offsetof(InstallDefinition, EndMarker) + 1, "INSTBOS2", 8) ==
               0);
    FuzzPc fuzz(2);
    std::memcpy(&Definition, data + at, sizeof Definition);
    fuzz.pc.Keys(Keys);
    fuzz.Install();
    return 0;
}
