// The uninstaller's block: the product it takes off the PC and its colours, between the markers
// "INSTUNI1" and "INSTUNI2" in its initialised data. UNINSTAL.EXE is built with an empty title
// and id (it takes nothing off: it finds no record of its own); setup86 build writes the
// product's into the copy it puts in the target.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

struct UninstallBlock {
    CountedString<8> StartMarker;
    CountedString<30> Title;
    CountedString<30> ProductId;  // as the installer's layout block gives it
    // The definition's colours: main, box, status, message, highlight.
    uint8_t Colours[5];
    CountedString<8> EndMarker;
};
static_assert(sizeof(UninstallBlock) == 9 + 31 + 31 + 5 + 9);

enum UninstallColour : uint8_t {
    ColourMain,
    ColourBox,
    ColourStatus,
    ColourMessage,
    ColourHighlight,
};

extern UninstallBlock Uninstall;

constexpr UninstallBlock EmptyUninstallBlock() {
    UninstallBlock block{};
    block.StartMarker = CountedString<8>("INSTUNI1");
    // The default definition's colours.
    block.Colours[ColourMain] = 0x1F;
    block.Colours[ColourBox] = 0x70;
    block.Colours[ColourStatus] = 0x30;
    block.Colours[ColourMessage] = 0x4F;
    block.Colours[ColourHighlight] = 0x70;
    block.EndMarker = CountedString<8>("INSTUNI2");
    return block;
}
