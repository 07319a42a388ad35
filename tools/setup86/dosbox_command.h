// "setup86 dosbox": the real INSTALL.EXE in DOSBox, with the options of "setup86 run".
#pragma once

#include <string>
#include <vector>

int RunInDosbox(const std::vector<std::string>& arguments);
