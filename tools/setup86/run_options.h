// The options of "setup86 run".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    std::optional<std::string> definition;
    std::map<char, std::string> drives;
    std::map<char, std::vector<std::string>> disks;
    std::map<char, int64_t> freeBytes;
    std::string program = "A:\\INSTALL.EXE";
    std::string cwd = "C:\\";
    std::string comspec = "C:\\COMMAND.COM";
    std::optional<std::string> keys;
    std::optional<std::string> screens;
    std::optional<std::string> log;
    bool mouse = true;
    bool window = false;  // setup86 dosbox: show DOSBox's window
};

// Throws std::runtime_error with a message for the user.
RunOptions ParseRunOptions(const std::vector<std::string>& arguments);
extern const char RunUsage[];
