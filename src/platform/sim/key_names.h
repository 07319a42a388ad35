// The keys of key scripts by name, as the BIOS of an enhanced keyboard delivers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// The keystroke word (scan code high, character low) of a named key such as Enter or CtrlLeft.
std::optional<uint16_t> NamedKey(const std::string& name);
// The keystroke word of a typed code page 437 character, with the US layout's scan code.
uint16_t CharacterKey(uint8_t ch);

}  // namespace sim
