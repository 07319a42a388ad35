#include "command_values.h"

#include <CLI/CLI.hpp>

std::optional<int64_t> WholeNumber(const std::string& text, int64_t max) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        value = value * 10 + (ch - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator ExistingFile() {
    return CLI::Validator(CLI::ExistingFile).description("");
}
