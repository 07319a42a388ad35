// Our self-extracting archives as a kind of program the simulated PC runs: the archive code
// itself runs, through the simulated DOS.
#pragma once

#include "platform/sim/child_program.h"

sim::ProgramKind ArchiveProgramKind();
