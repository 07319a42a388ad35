#include "platform/sim/child_program.h"

#include <sstream>
#include <stdexcept>

#include "platform/dos_files.h"
#include "platform/sim/sim_pc.h"
#include "platform/timer.h"

namespace sim {

namespace {

std::string Unescape(const std::string& text, const std::string& line) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'r') {
            out += '\r';
        } else if (next == 'n') {
            out += '\n';
        } else if (next == '\\') {
            out += '\\';
        } else if (next == 'x' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            throw std::invalid_argument("bad escape in child line \"" + line + "\"");
        }
    }
    return out;
}

}  // namespace

void ChildProgram::Say(const std::string& text) {
    pc_.ChildConsole(0x09, 1, text);
}

void ChildProgram::Putc(const std::string& text) {
    for (char ch : text) {
        pc_.ChildConsole(0x02, 1, std::string(1, ch));
    }
}

void ChildProgram::Out(const std::string& text) {
    pc_.ChildConsole(0x40, 1, text);
}

void ChildProgram::Err(const std::string& text) {
    pc_.ChildConsole(0x40, 2, text);
}

uint8_t ChildProgram::Ask() {
    return pc_.ChildConsole(0x08, 0, "");
}

void ChildProgram::Make(const std::string& name, uint32_t bytes) {
    uint16_t handle = 0;
    if (platform::DosCreate(name.c_str(), 0, &handle) != 0) {
        return;
    }
    std::string block;
    for (uint32_t i = 0; i < 4096; ++i) {
        block += name[i % name.size()];
    }
    for (uint32_t done = 0; done < bytes;) {
        const uint16_t count = static_cast<uint16_t>(std::min<uint32_t>(4096, bytes - done));
        uint16_t wrote = 0;
        static_cast<void>(platform::DosWrite(handle, block.data(), count, &wrote));
        if (wrote < count) {
            break;
        }
        done += count;
    }
    static_cast<void>(platform::DosClose(handle));
}

uint8_t RunScriptedChild(ChildProgram& child, const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    std::getline(lines, line);  // the mark
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "say") {
            child.Say(Unescape(argument, line));
        } else if (command == "putc") {
            child.Putc(Unescape(argument, line));
        } else if (command == "out") {
            child.Out(Unescape(argument, line));
        } else if (command == "err") {
            child.Err(Unescape(argument, line));
        } else if (command == "ask") {
            const uint8_t key = child.Ask();
            if (!argument.empty()) {
                uint16_t handle = 0;
                if (platform::DosCreate(argument.c_str(), 0, &handle) == 0) {
                    uint16_t wrote = 0;
                    static_cast<void>(platform::DosWrite(handle, &key, 1, &wrote));
                    static_cast<void>(platform::DosClose(handle));
                }
            }
        } else if (command == "make") {
            std::istringstream words(argument);
            std::string name;
            uint32_t bytes = 0;
            if (!(words >> name >> bytes)) {
                throw std::invalid_argument("make takes NAME BYTES: \"" + line + "\"");
            }
            child.Make(name, bytes);
        } else if (command == "pause") {
            try {
                platform::DelayMilliseconds(static_cast<uint16_t>(std::stoi(argument)));
            } catch (const std::logic_error&) {
                throw std::invalid_argument("pause takes milliseconds: \"" + line + "\"");
            }
        } else if (command == "exit") {
            try {
                return static_cast<uint8_t>(std::stoi(argument));
            } catch (const std::logic_error&) {
                throw std::invalid_argument("exit takes a number: \"" + line + "\"");
            }
        } else {
            throw std::invalid_argument("unknown child command \"" + line + "\"");
        }
    }
    return 0;
}

}  // namespace sim
