#include "common/command_values.h"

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

CLI::Validator WholeNumberCheck(int64_t min, int64_t max) {
    return CLI::Validator(
        [min, max](std::string& value) -> std::string {
            const std::optional<int64_t> number = WholeNumber(value, max);
            if (!number || *number < min) {
                return "\"" + value + "\" is not a whole decimal number from " +
                       std::to_string(min) + " to " + std::to_string(max);
            }
            return "";
        },
        "");
}
