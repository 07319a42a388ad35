// A product built (setup86 build): INSTALL.EXE with the product's definition, the
// diskette folders DIR/disk1..N, DIR/MANIFEST.TXT and the diskette images DIR/DISKn.IMG.
#pragma once

#include <string>

// ExitUsage when the product file has errors (each said on standard error), else 0. Throws
// std::runtime_error for what cannot be built.
int BuildProduct(const std::string& productPath, const std::string& outDir);
