#include "platform/sim/sim_command_interpreter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/sim/sim_pc.h"

namespace sim {

namespace {

constexpr int BatchDepthLimit = 8;

std::string Upper(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 32);
        }
    }
    return text;
}

std::string Trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : text + " ") {
        if (ch == ' ' || ch == '\t') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += ch;
        }
    }
    return words;
}

class Interpreter {
  public:
    explicit Interpreter(SimPc& pc) : pc_(pc) {}

    void Line(std::string line, int depth) {
        line = Trim(line);
        if (!line.empty() && line[0] == '@') {
            line = Trim(line.substr(1));
        }
        if (line.empty()) {
            return;
        }
        // Output redirection: > NUL drops it, > FILE writes it to the file.
        std::optional<std::string> redirect;
        const size_t arrow = line.find('>');
        if (arrow != std::string::npos) {
            redirect = Trim(line.substr(arrow + 1));
            line = Trim(line.substr(0, arrow));
        }
        output_.clear();
        Command(line, depth);
        if (!redirect) {
            for (unsigned char ch : output_) {
                pc_.screen.Put(ch);
            }
        } else if (Upper(*redirect) != "NUL" && !redirect->empty()) {
            uint16_t handle = 0;
            if (platform::DosCreate(redirect->c_str(), 0, &handle) == 0) {
                uint16_t done = 0;
                static_cast<void>(platform::DosWrite(handle, output_.data(),
                                                     static_cast<uint16_t>(output_.size()), &done));
                static_cast<void>(platform::DosClose(handle));
            }
        }
    }

  private:
    void Print(const std::string& text) { output_ += text + "\r\n"; }

    void Command(const std::string& line, int depth) {
        const std::vector<std::string> words = Words(line);
        const std::string verb = Upper(words[0]);
        const std::string rest = Trim(line.substr(words[0].size()));
        if (verb == "REM") {
            return;
        }
        if (verb == "ECHO" || verb.rfind("ECHO.", 0) == 0) {
            if (verb != "ECHO") {
                Print(line.substr(5));
            } else if (Upper(rest) != "OFF" && Upper(rest) != "ON") {
                Print(rest.empty() ? "ECHO is off" : rest);
            }
            return;
        }
        if (verb == "COPY") {
            Copy(words);
            return;
        }
        if (verb == "DEL" || verb == "ERASE") {
            if (words.size() < 2 || platform::DosDelete(words[1].c_str()) != 0) {
                Print("File not found");
            }
            return;
        }
        if (verb == "MD" || verb == "MKDIR") {
            if (words.size() < 2 || platform::DosMakeDirectory(words[1].c_str()) != 0) {
                Print("Unable to create directory");
            }
            return;
        }
        if (verb == "CD" || verb == "CHDIR") {
            if (words.size() < 2) {
                Print(pc_.disks.CurrentDirectory());
            } else if (platform::DosChangeDirectory(words[1].c_str()) != 0) {
                Print("Invalid directory");
            }
            return;
        }
        Program(words, rest, depth);
    }

    // A batch file runs here; any other program through the PC's own loader.
    void Program(const std::vector<std::string>& words, const std::string& rest, int depth) {
        const std::string name = words[0];
        std::vector<std::string> candidates = {name};
        if (name.find('.', name.find_last_of("\\:") == std::string::npos
                               ? 0
                               : name.find_last_of("\\:")) == std::string::npos) {
            candidates = {name + ".COM", name + ".EXE", name + ".BAT"};
        }
        for (const std::string& candidate : candidates) {
            uint16_t attributes = 0;
            if (platform::DosGetFileAttributes(candidate.c_str(), &attributes) != 0 ||
                (attributes & platform::AttrDirectory) != 0) {
                continue;
            }
            if (Upper(candidate).size() >= 4 &&
                Upper(candidate).substr(Upper(candidate).size() - 4) == ".BAT") {
                Batch(candidate, words, depth);
            } else {
                static_cast<void>(platform::DosExecute(candidate.c_str(), rest.c_str()));
            }
            return;
        }
        Print("Bad command or file name");
        if (depth == 0) {
            pc_.ChildFailed(name, platform::DosFileNotFound, 0);
        }
    }

    void Batch(const std::string& path, const std::vector<std::string>& words, int depth) {
        if (depth >= BatchDepthLimit) {
            return;
        }
        uint16_t handle = 0;
        if (platform::DosOpen(path.c_str(), platform::OpenRead, &handle) != 0) {
            Print("Batch file missing");
            return;
        }
        std::string content;
        char buffer[512];
        uint16_t done = 0;
        while (platform::DosRead(handle, buffer, sizeof buffer, &done) == 0 && done > 0) {
            content.append(buffer, done);
        }
        static_cast<void>(platform::DosClose(handle));
        const size_t end = content.find('\x1A');
        if (end != std::string::npos) {
            content.resize(end);
        }
        std::string line;
        for (size_t i = 0; i <= content.size(); ++i) {
            if (i == content.size() || content[i] == '\n' || content[i] == '\r') {
                if (i < content.size() && content[i] == '\r' && i + 1 < content.size() &&
                    content[i + 1] == '\n') {
                    ++i;
                }
                const std::string expanded = Substitute(line, words);
                std::string saved = output_;
                Line(expanded, depth + 1);
                output_ = saved;
                line.clear();
            } else {
                line += content[i];
            }
        }
    }

    static std::string Substitute(const std::string& line, const std::vector<std::string>& words) {
        std::string out;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '%' && i + 1 < line.size()) {
                const char next = line[i + 1];
                if (next == '%') {
                    out += '%';
                    ++i;
                    continue;
                }
                if (next >= '0' && next <= '9') {
                    const size_t index = static_cast<size_t>(next - '0');
                    out += index < words.size() ? words[index] : "";
                    ++i;
                    continue;
                }
            }
            out += line[i];
        }
        return out;
    }

    void Copy(const std::vector<std::string>& words) {
        if (words.size() < 2) {
            Print("Required parameter missing");
            return;
        }
        const std::string source = words[1];
        platform::DosFindData found{};
        if (platform::DosFindFirst(source.c_str(), 0, &found) != 0) {
            Print("File not found - " + source);
            Print("        0 file(s) copied");
            return;
        }
        std::string target = words.size() >= 3 ? words[2] : ".";
        uint16_t attributes = 0;
        if (platform::DosGetFileAttributes(target.c_str(), &attributes) == 0 &&
            (attributes & platform::AttrDirectory) != 0) {
            target += (target.back() == '\\' || target.back() == ':') ? "" : "\\";
            target += found.name;
        } else if (target == "." || target.back() == ':') {
            target += found.name;
        }
        if (pc_.disks.CanonicalPath(source) == pc_.disks.CanonicalPath(target)) {
            Print("File cannot be copied onto itself");
            Print("        0 file(s) copied");
            return;
        }
        if (!CopyFile(source, target, found)) {
            Print("        0 file(s) copied");
            return;
        }
        Print("        1 file(s) copied");
    }

    bool CopyFile(const std::string& source, const std::string& target,
                  const platform::DosFindData& found) {
        uint16_t in = 0;
        uint16_t out = 0;
        if (platform::DosOpen(source.c_str(), platform::OpenRead, &in) != 0) {
            Print("File not found - " + source);
            return false;
        }
        if (platform::DosCreate(target.c_str(), 0, &out) != 0) {
            static_cast<void>(platform::DosClose(in));
            Print("File creation error - " + target);
            return false;
        }
        char buffer[4096];
        uint16_t got = 0;
        bool ok = true;
        while (ok) {
            if (platform::DosRead(in, buffer, sizeof buffer, &got) != 0) {
                Print("Read error");
                ok = false;
                break;
            }
            if (got == 0) {
                break;
            }
            uint16_t wrote = 0;
            if (platform::DosWrite(out, buffer, got, &wrote) != 0 || wrote < got) {
                Print("Insufficient disk space");
                ok = false;
            }
        }
        if (ok) {
            static_cast<void>(platform::DosSetFileTime(out, found.time, found.date));
        }
        static_cast<void>(platform::DosClose(in));
        const bool closed = platform::DosClose(out) == 0;
        if (!ok || !closed) {
            // A copy that did not complete is not left behind.
            static_cast<void>(platform::DosDelete(target.c_str()));
            return false;
        }
        return true;
    }

    SimPc& pc_;
    std::string output_;
};

}  // namespace

uint8_t RunCommandInterpreter(SimPc& pc, const std::string& tail) {
    const std::string trimmed = Trim(tail);
    if (Upper(trimmed.substr(0, 2)) != "/C") {
        return 0;
    }
    Interpreter(pc).Line(trimmed.substr(2), 0);
    return 0;
}

}  // namespace sim
