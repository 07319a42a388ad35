// "setup86 show": a definition written as the product file that builds it again.
#pragma once

#include <string>

#include "core/install_definition.h"
#include "product/diskette_format.h"

// The product's id (empty: none to show) and its uninstaller; uninstallEntry is the entry of a
// built program's table that installs UNINSTAL.EXE, which [uninstall] gives again (0: none).
struct ShownUninstaller {
    std::string productId;  // code page 437
    bool uninstaller = false;
    int uninstallEntry = 0;
};

// The product file of a definition: building it gives the same block, byte for byte, except
// for bytes behind a text's count, which build writes as zeros. Its [diskettes] are those of
// diskettes (a product file's); a program keeps none, so the table then gives the default
// format, to be changed for the medium wanted.
std::string ShowProduct(const InstallDefinition& definition,
                        const DiskettesTable* diskettes = nullptr,
                        const ShownUninstaller& uninstaller = {});
