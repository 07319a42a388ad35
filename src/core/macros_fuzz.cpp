// ExpandMacros on an arbitrary text, source drive, target directory and definition fields (laid
// over the block as its bytes stand, counts above a field's capacity included).
#include <cstring>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/macros.h"
#include "fuzz_input.h"
#include "program_state.h"

namespace {

bool HoldsMarker(const uint8_t* bytes, size_t size) {
    return std::memchr(bytes, MacroMarker, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetModules();
    FuzzInput input(data, size);
    const Text text = input.Text<255>();
    CoreState.SourceDrive = input.Text<1>();
    CoreState.TargetDirectory = input.Text<255>();
    // The fields that macros read: from DecompressorName to the end of the file table.
    const std::string fields = input.Rest();
    auto* block = reinterpret_cast<uint8_t*>(&Definition);
    const size_t first = offsetof(InstallDefinition, DecompressorName);
    const size_t room = offsetof(InstallDefinition, SpaceNeeded) - first;
    std::memcpy(block + first, fields.data(), fields.size() < room ? fields.size() : room);

    Text expanded = text;
    ExpandMacros(expanded);
    FUZZ_CHECK(expanded.count <= 255);
    if (!HoldsMarker(text.chars, text.Length())) {
        FUZZ_CHECK(expanded.Equals(text));
    }
    // Values without markers end the expansion: every marker is replaced.
    if (!HoldsMarker(block + first, room) &&
        !HoldsMarker(CoreState.SourceDrive.chars, CoreState.SourceDrive.Length()) &&
        !HoldsMarker(CoreState.TargetDirectory.chars,
                     CoreState.TargetDirectory.Length() > 0 ? 1 : 0)) {
        FUZZ_CHECK(!HoldsMarker(expanded.chars, expanded.Length()));
    }
    return 0;
}
