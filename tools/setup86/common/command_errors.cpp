#include "common/command_errors.h"

#include <iostream>

namespace {

std::string commandName = "setup86";

}  // namespace

void NameCommand(const std::string& name) {
    commandName = name;
}

void Notice(const std::string& message) {
    std::cerr << commandName << ": " << message << "\n";
}
