// The lines an installation added to a system file taken out again, and its entry out of the
// PATH lines: every other line stays as it was, in its order and case.
#pragma once

#include "uninstall/install_record_reader.h"

// Rewrites the section's file without the installation's lines, replacing it as the installer
// does; a file that is not there, is a device, or loses nothing is left alone. True when the
// file changed.
bool RemoveAddedLines(const RecordSection& section);
