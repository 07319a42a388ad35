// "setup86 show": a definition written as the product file that builds it again.
#pragma once

#include <string>

#include "core/install_definition.h"

// The product file of a definition: building it gives the same block, byte for byte, except
// for bytes behind a text's count, which build writes as zeros. The diskettes' format and
// label are not in a definition; the file leaves them to their defaults.
std::string ShowProduct(const InstallDefinition& definition);
