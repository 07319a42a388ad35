// A whole installation on a mutated definition, with files on up to four diskettes and drive C,
// a free space, and a random key script: it ends (a hang is a failure) and changes nothing on
// drive C or the diskettes but below the target directory and the system files, whose .OLD
// files keep the old ones byte for byte.
#include <cstring>

#include "core/install_definition.h"
#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int diskettes = 1 + input.Byte() % 4;
    FuzzPc fuzz(diskettes);
    const uint8_t free = input.Byte();
    if (free != 0) {
        fuzz.pc.disks.SetFreeBytes('C', int64_t{free} * 4096);
    }
    // The definition: the stored one with patches, each at an offset.
    auto* block = reinterpret_cast<uint8_t*>(&Definition);
    for (int patches = input.Byte(); patches > 0; --patches) {
        const size_t offset = (input.Byte() | size_t{input.Byte()} << 8) % DefinitionSize;
        const std::string bytes = input.Piece();
        std::memcpy(block + offset, bytes.data(), std::min(bytes.size(), DefinitionSize - offset));
    }
    // Files: where each lies (0: the root of drive C), its name and its bytes.
    for (int files = input.Byte(); files > 0; --files) {
        const int where = input.Byte() % (diskettes + 1);
        const std::string raw = input.Piece();
        const std::string bytes = input.Piece();
        // Under the name DOS stores, as a DOS program would have made the file: the checks of
        // the drives compare host names.
        std::string name;
        if (raw.empty() || raw.find_first_of("/\\:*?\"<>|", 0) != std::string::npos ||
            raw.find('\0') != std::string::npos || raw[0] == '.' ||
            !hosttext::NormalizeDosName(raw, false, &name)) {
            continue;
        }
        WriteHostFile((where == 0 ? fuzz.c : fuzz.disks[where - 1]) / hosttext::Cp437ToUtf8(name),
                      bytes);
    }
    fuzz.pc.script.Load(FuzzScript(input.Rest(), diskettes));
    fuzz.Install();
    return 0;
}
