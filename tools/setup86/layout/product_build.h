// A product built (setup86 build): INSTALL.EXE with the product's definition, the
// diskette folders DIR/disk1..N, DIR/MANIFEST.TXT and the diskette images DIR/DISKn.IMG.
#pragma once

#include <string>

int BuildProduct(const std::string& productPath, const std::string& outDir);
