// The console hook's own stack, and the records that the program lays in it while no hook is
// installed.
#pragma once

#include <cstdint>

// The stack is in use only while the hook is installed (a child runs with its console
// captured). At other times the program lays records of its own there (the stack's tenants)
// instead of keeping more memory while a captured child runs. The program defines the stack:
// its plan of the stack lists every tenant with the moments when it is alive, proves that the
// tenants alive at the same moment lie apart, and makes the stack as large as the tenant that
// reaches furthest.
extern "C" {
alignas(4) extern uint8_t HookStack[];
}

namespace platform {

// Where a tenant lies. Each is a constant beside its record, so that the functions that use the
// record see its address when they are compiled and address it directly (GCC specialises them
// for it); a place that only the linker knew would leave them a pointer to carry.
template <typename Record>
struct HookStackPlace {
    uint16_t offset;  // from the stack's start
};

// The first place behind the given tenants, at the stack's alignment.
template <typename... Records>
constexpr uint16_t PlaceBehind(HookStackPlace<Records>... places) {
    unsigned end = 0;
    ((end = places.offset + sizeof(Records) > end ? places.offset + sizeof(Records) : end), ...);
    return static_cast<uint16_t>((end + 3) / 4 * 4);
}

template <typename Record>
inline Record& HookStackTenant(const HookStackPlace<Record>& place) {
    return *reinterpret_cast<Record*>(HookStack + place.offset);
}

}  // namespace platform
