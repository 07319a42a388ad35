#include "run_options.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

const char RunUsage[] =
    "usage: setup86 run [--definition FILE] [--drive X=DIR]... [--disks X=DIR1,DIR2,...]\n"
    "                   [--free X=BYTES]... [--program A:\\INSTALL.EXE] [--cwd C:\\]\n"
    "                   [--comspec C:\\COMMAND.COM] [--keys SCRIPT | --keys-file FILE]\n"
    "                   [--screens DIR] [--log FILE] [--no-mouse]\n";

namespace {

std::pair<char, std::string> DriveValue(const std::string& option, const std::string& value) {
    if (value.size() < 3 || value[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(value[0]))) {
        throw std::runtime_error(option + " takes X=VALUE, as C=" +
                                 (option == "--free" ? std::string("1000000") : "dir"));
    }
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))), value.substr(2)};
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--no-mouse") {
            options.mouse = false;
            continue;
        }
        if (option == "--window") {
            options.window = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            throw std::runtime_error("unknown option or missing value: " + option);
        }
        const std::string value = arguments[++i];
        if (option == "--definition") {
            options.definition = value;
        } else if (option == "--drive") {
            const auto [drive, dir] = DriveValue(option, value);
            options.drives[drive] = dir;
        } else if (option == "--disks") {
            const auto [drive, list] = DriveValue(option, value);
            std::vector<std::string> dirs;
            std::stringstream stream(list);
            for (std::string dir; std::getline(stream, dir, ',');) {
                dirs.push_back(dir);
            }
            options.disks[drive] = dirs;
        } else if (option == "--free") {
            const auto [drive, bytes] = DriveValue(option, value);
            try {
                options.freeBytes[drive] = std::stoll(bytes);
            } catch (const std::logic_error&) {
                throw std::runtime_error("--free takes a number of bytes: " + value);
            }
        } else if (option == "--program") {
            options.program = value;
        } else if (option == "--cwd") {
            options.cwd = value;
        } else if (option == "--comspec") {
            options.comspec = value;
        } else if (option == "--keys") {
            options.keys = value;
        } else if (option == "--keys-file") {
            std::ifstream in(value);
            if (!in) {
                throw std::runtime_error("cannot read the key script " + value);
            }
            std::stringstream content;
            content << in.rdbuf();
            // Lines starting with # are comments.
            std::string script;
            for (std::string line; std::getline(content, line);) {
                if (line.empty() || line[0] != '#') {
                    script += line + "\n";
                }
            }
            options.keys = script;
        } else if (option == "--screens") {
            options.screens = value;
        } else if (option == "--log") {
            options.log = value;
        } else {
            throw std::runtime_error("unknown option: " + option);
        }
    }
    return options;
}
