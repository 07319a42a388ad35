// The uninstaller's screens: the title bar as the installer draws it, the box of what it will
// take off, and the box of the files it kept.
#pragma once

#include <cstdint>

#include "util/counted_string.h"

// Row 1: the product's title centred in a horizontal line, on the main colour.
void DrawUninstallTitle();
// What the run will take off: the title and target, the files and directories, and what leaves
// each system file.
void ShowPlan(int files);
// The files kept because they changed since they were installed, until a key is pressed.
void ShowKept();
// The text on row 25 in the message colour until a key is pressed.
void ShowEndMessage(const Text& text);
