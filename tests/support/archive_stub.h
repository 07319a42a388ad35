// A 64-byte stand-in for the archives' DOS program: an MZ header whose image is just itself,
// bearing the program's mark, for tests that pack archives without the real SFX.EXE.
#pragma once

#include <vector>

std::vector<unsigned char> ArchiveStub();
