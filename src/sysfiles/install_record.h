// The record of an installation, UNINSTAL.REC in the target directory, from which the
// uninstaller takes the product off the PC again: written at the end of a complete installation
// when the layout block names the uninstaller's entry.
#pragma once

// Writes the record of the complete installation; one that cannot be created is said in an
// error box, and the installation stays complete.
void WriteInstallRecord();
