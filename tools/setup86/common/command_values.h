// Values of the command line and of product files, read strictly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class Validator;
}

// The most free space a DOS drive reports: what fits in a signed 32-bit count of bytes.
constexpr int64_t MaxFreeBytes = 2147483647;

// A whole decimal number of digits only, from 0 to max; nothing otherwise ("1e6", "-5", "").
std::optional<int64_t> WholeNumber(const std::string& text, int64_t max);

// CLI11's check that a path names an existing file, without its type text in the usage.
CLI::Validator ExistingFile();
// CLI11's check that a value is such a number from min to max.
CLI::Validator WholeNumberCheck(int64_t min, int64_t max);
