// "setup86 run": the installer on the simulated PC.
#pragma once

#include <string>
#include <vector>

int RunInstaller(const std::vector<std::string>& arguments);
