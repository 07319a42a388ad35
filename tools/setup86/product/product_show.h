// "setup86 show": a definition written as the product file that builds it again.
#pragma once

#include <string>

#include "core/install_definition.h"
#include "product/diskette_format.h"

// The product file of a definition: building it gives the same block, byte for byte, except
// for bytes behind a text's count, which build writes as zeros. Its [diskettes] are those of
// diskettes (a product file's); a program keeps none, so the table then gives the default
// format, to be changed for the medium wanted.
std::string ShowProduct(const InstallDefinition& definition,
                        const DiskettesTable* diskettes = nullptr);
