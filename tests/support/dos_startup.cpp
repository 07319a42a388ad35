/*
 * Simulates a DOS start from the files on a host directory that stands for drive C. ReadStarts
 * picks the configuration file, lists its configurations and builds a fresh Start for each.
 * ReadConfig must fill that Start first, because a SHELL line can name another batch file; Batch
 * then runs that file line by line and records the programs started and the PATH. Nothing is
 * really executed, and GOTO and IF only steer which lines are carried out.
 */
#include "dos_startup.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace dos_startup {

namespace {

// COMMAND.COM reads no more of a batch line.
constexpr size_t BatchLineLength = 127;

std::string Upper(std::string text) {
    for (char& ch : text) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A file that can't be opened gives an empty string, so a missing configuration or batch file
// counts as one without lines.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The host file of a DOS path on drive C ("C:\X\Y" or "\X\Y").
fs::path OnDriveC(const fs::path& c, std::string path) {
    // The drive letter is dropped whatever it is, as everything is looked up below c.
    if (path.size() >= 2 && path[1] == ':') {
        path = path.substr(2);
    }
    fs::path host = c;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        if (!part.empty()) {
            // Names are put in capitals, so on a case-sensitive host the files must be named in
            // capitals to be found.
            host /= Upper(part);
        }
    }
    return host;
}

// These characters end a command word, so "PATH=C:\DOS" splits after PATH. Backslash, colon and
// dot don't, which keeps "C:\WINDOWS\WIN.COM" whole.
bool IsDelimiter(char ch) {
    return ch == ' ' || ch == '\t' || ch == '=' || ch == ';' || ch == ',' || ch == '/';
}

// The settings that one configuration's CONFIG.SYS lines make.
void Apply(Start& start, std::string line) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return;
    }
    std::string key = Upper(Trim(line.substr(0, equals)));
    if (!key.empty() && key.back() == '?') {
        key.pop_back();  // DOS 6's DEVICE?= asks, and the user says yes
    }
    const std::string value = Trim(line.substr(equals + 1));
    // A repeated FILES or BUFFERS line overrides the earlier one, while drivers add up in file
    // order.
    if (key == "FILES") {
        start.files = std::atoi(value.c_str());
    } else if (key == "BUFFERS") {
        start.buffers = std::atoi(value.c_str());
    } else if (key == "DEVICE" || key == "DEVICEHIGH") {
        start.devices.push_back(Upper(value));
    } else if (key == "SHELL" || key == "SHELLHIGH") {
        const std::string shell = Upper(value);
        const size_t at = shell.find("/P=");
        if (at != std::string::npos) {
            const size_t end = shell.find_first_of(" /", at + 3);
            // From "C:\COMMAND.COM /P=C:\MY.BAT /E:512" this takes "C:\MY.BAT", up to the next
            // blank or slash. Without "/P=" the batch file set by ReadStarts stays.
            start.batchFile = shell.substr(at + 3, end == std::string::npos ? end : end - at - 3);
        }
    }
}

// The configurations of a CONFIG.SYS: DOS 6's MENUITEM= lines in its [MENU] block, FreeDOS's
// digits in front of "?".
std::vector<std::string> Configurations(const std::vector<std::string>& lines, bool freeDos) {
    std::set<std::string> choices;
    std::vector<std::string> items;
    std::string block;
    for (const std::string& raw : lines) {
        const std::string line = Trim(raw);
        if (freeDos) {
            size_t at = 0;
            while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
                ++at;
            }
            if (at > 0 && at < line.size() && line[at] == '?') {
                // Each digit is a choice of its own, and the set sorts them and drops repeats:
                // "12?" and "2?" give "1" and "2".
                for (size_t i = 0; i < at; ++i) {
                    choices.insert(std::string(1, line[i]));
                }
            }
        } else if (!line.empty() && line[0] == '[') {
            block = Upper(line);
        } else if (block == "[MENU]" && Upper(line).rfind("MENUITEM", 0) == 0) {
            const size_t equals = line.find('=');
            const std::string item = Trim(line.substr(equals + 1));
            // Only the block name before the comma counts: "MENUITEM=WIN,Start Windows" gives
            // "WIN".
            items.push_back(Upper(Trim(item.substr(0, item.find(',')))));
        }
    }
    items.insert(items.end(), choices.begin(), choices.end());
    // A file without a menu still yields one configuration, the unnamed one, so ReadStarts never
    // returns an empty list.
    return items.empty() ? std::vector<std::string>{""} : items;
}

// The CONFIG.SYS lines that a configuration carries out.
void ReadConfig(Start& start, const std::vector<std::string>& lines, bool freeDos) {
    std::string block;
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (freeDos) {
            size_t at = 0;
            while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
                ++at;
            }
            if (at > 0 && at < line.size() && line[at] == '?') {
                // The configuration is a single digit here, so the search tests membership:
                // "12?FILES=30" is kept for "2" and skipped for "3".
                if (line.substr(0, at).find(start.configuration) == std::string::npos) {
                    continue;
                }
                line = line.substr(at + 1);
            }
            // Done after the digits are cut off, so "1?!DEVICE=X" also reaches Apply as
            // "DEVICE=X"; with the mark left on, no key would match.
            if (!line.empty() && line[0] == '!') {
                line = line.substr(1);
            }
        } else if (!line.empty() && line[0] == '[') {
            block = Upper(Trim(line.substr(1, line.find(']') - 1)));
            continue;
        }
        // Lines above the first block header and those in [COMMON] hold for every configuration.
        // With freeDos set, block stays empty, so each line that passed the digit test is applied.
        if (block.empty() || block == "COMMON" || block == start.configuration) {
            Apply(start, line);
        }
    }
}

// The batch file's run: one line after another as COMMAND.COM reads and carries them out.
class Batch {
  public:
    // Keeps references to start and lines, so both must outlive the Batch.
    Batch(Start& start, const fs::path& c, const std::vector<std::string>& lines)
        : start_(start), c_(c), lines_(lines) {
        // Lets the batch file branch on the menu choice, as in GOTO %CONFIG%.
        variables_["CONFIG"] = start.configuration;
    }

    void Run() {
        // The step limit ends a batch file that loops through GOTO.
        for (size_t step = 0; next_ < lines_.size() && step < 10000; ++step) {
            // next_ moves on before the line is carried out, so that GOTO and EXIT can overwrite
            // it. The length limit applies to the line as written, before variables make it
            // longer.
            const std::string line = lines_[next_++].substr(0, BatchLineLength);
            Carry(Expand(line));
        }
        start_.path = variables_["PATH"];
    }

  private:
    // Replaces %NAME% by its value, or by nothing when it isn't set, and "%%" by one percent sign.
    // A percent sign with no partner further on stays as it is.
    std::string Expand(const std::string& line) {
        std::string out;
        for (size_t i = 0; i < line.size(); ++i) {
            const size_t end = line[i] == '%' ? line.find('%', i + 1) : std::string::npos;
            if (end == std::string::npos) {
                out += line[i];
            } else if (end == i + 1) {
                out += '%';
                i = end;
            } else {
                out += variables_[Upper(line.substr(i + 1, end - i - 1))];
                i = end;
            }
        }
        return out;
    }

    // Carries out one command, either a whole line from Run or the part after a condition from If,
    // whose leading blank is trimmed here.
    void Carry(std::string command) {
        command = Trim(command);
        if (!command.empty() && command[0] == '@') {
            command = Trim(command.substr(1));
        }
        if (command.empty() || command[0] == ':') {
            return;
        }
        size_t end = 0;
        while (end < command.size() && !IsDelimiter(command[end])) {
            ++end;
        }
        const std::string word = Upper(command.substr(0, end));
        std::string rest = command.substr(end);
        // Without a backslash or colon the search gives npos, and adding 1 makes it 0, so the
        // whole word is the name.
        const std::string name = word.substr(word.find_last_of("\\:") + 1);
        if (word == "REM" || word == "ECHO") {
            return;
        }
        if (word == "SET") {
            rest = Trim(rest);
            const size_t equals = rest.find('=');
            if (equals != std::string::npos) {
                // The variable's name is stored in capitals to match the lookup in Expand; the
                // value keeps its case.
                variables_[Upper(rest.substr(0, equals))] = rest.substr(equals + 1);
            }
        } else if (word == "PATH") {
            // Skips the separator, so "PATH C:\DOS" and "PATH=C:\DOS" mean the same.
            const size_t value = rest.find_first_not_of(" \t=");
            if (value == std::string::npos) {
                return;  // PATH alone shows the PATH
            }
            rest = rest.substr(value);
            // A lone semicolon empties the PATH; one in front of a value is merely dropped.
            if (Trim(rest) == ";") {
                variables_["PATH"] = "";
            } else {
                variables_["PATH"] = Upper(Trim(rest[0] == ';' ? rest.substr(1) : rest));
            }
        } else if (word == "GOTO") {
            std::string label = Upper(Trim(rest));
            label = label.substr(label[0] == ':' ? 1 : 0);
            label = label.substr(0, label.find(' '));
            // Set before the search, so a label that isn't found ends the batch file. The search
            // starts at the top, so a jump can go backwards.
            next_ = lines_.size();
            for (size_t i = 0; i < lines_.size(); ++i) {
                const std::string line = Upper(Trim(lines_[i]));
                if (line.size() > 1 && line[0] == ':' &&
                    Trim(line.substr(1)).substr(0, label.size()) == label) {
                    next_ = i + 1;
                    break;
                }
            }
        } else if (word == "IF") {
            If(Trim(rest));
        } else if (word == "EXIT") {
            next_ = lines_.size();
        } else if (name == "WIN" || name == "WIN.COM") {
            start_.commands.push_back("WIN");
            // Only the first start of Windows records the PATH. A flag is needed because the PATH
            // recorded may itself be empty.
            if (!windows_) {
                start_.pathAtWindows = variables_["PATH"];
                windows_ = true;
            }
        } else {
            // Kept with its arguments and in capitals, whether or not such a program exists on the
            // drive; a CALL is recorded too, not followed.
            start_.commands.push_back(Upper(command));
        }
    }

    // IF [NOT] EXIST name command, IF [NOT] a==b command; ERRORLEVEL is never reached at the
    // start.
    void If(std::string condition) {
        bool negate = false;
        if (Upper(condition.substr(0, 4)) == "NOT ") {
            negate = true;
            condition = Trim(condition.substr(4));
        }
        bool holds = false;
        std::string command;
        if (Upper(condition.substr(0, 6)) == "EXIST ") {
            condition = Trim(condition.substr(6));
            const size_t blank = condition.find(' ');
            // NAME\NUL stands for the directory NAME.
            const fs::path name = OnDriveC(c_, condition.substr(0, blank));
            // OnDriveC has already put the name in capitals, so "\nul" is recognised as well:
            // "C:\DOS\nul" tests for the directory DOS.
            holds = fs::exists(name.filename() == "NUL" ? name.parent_path() : name);
            command = blank == std::string::npos ? "" : condition.substr(blank);
        } else if (Upper(condition.substr(0, 11)) == "ERRORLEVEL ") {
            // The condition stays false, so the command is carried out only after NOT: "IF NOT
            // ERRORLEVEL 1 WIN" starts WIN.
            const size_t blank = condition.find(' ', 11);
            command = blank == std::string::npos ? "" : condition.substr(blank);
        } else {
            const size_t equals = condition.find("==");
            const size_t blank = condition.find(' ', equals);
            if (equals == std::string::npos || blank == std::string::npos) {
                return;
            }
            // Variables are already expanded, and case matters. In "A==A WIN" equals is 1 and
            // blank is 4, so one character on each side is compared.
            holds = condition.substr(0, equals) == condition.substr(equals + 2, blank - equals - 2);
            command = condition.substr(blank);
        }
        // True for a condition that holds without NOT or fails with it. Going back through Carry
        // lets one IF follow another on the same line.
        if (holds != negate) {
            Carry(command);
        }
    }

    Start& start_;
    fs::path c_;
    const std::vector<std::string>& lines_;
    // Index of the line to read next; the size of lines_ means the run is over.
    size_t next_ = 0;
    bool windows_ = false;
    std::map<std::string, std::string> variables_;
};

}  // namespace

// Only a last line with characters in it is added without a line end, so "A\r\n" gives one line
// and "A\r\n\r\nB" gives three.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < bytes.size() && bytes[i] != 0x1A; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += bytes[i];
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Entries(const std::string& path) {
    std::vector<std::string> entries;
    std::stringstream parts(Upper(path));
    std::string entry;
    while (std::getline(parts, entry, ';')) {
        entry = Trim(entry);
        // The length test keeps the backslash of a root: "c:\dos\;;c:\" gives "C:\DOS" and "C:\".
        if (entry.size() > 3 && entry.back() == '\\') {
            entry.pop_back();
        }
        if (!entry.empty()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<Start> ReadStarts(const fs::path& c, bool freeDos) {
    // FreeDOS without FDCONFIG.SYS falls back to CONFIG.SYS, which is then read by the rules for
    // DOS 6 menus.
    const bool freeDosConfig = freeDos && fs::exists(c / "FDCONFIG.SYS");
    const std::string configFile = freeDosConfig ? "FDCONFIG.SYS" : "CONFIG.SYS";
    const std::vector<std::string> config = Lines(ReadBytes(c / configFile));
    std::vector<Start> starts;
    for (const std::string& configuration : Configurations(config, freeDosConfig)) {
        Start start;
        start.configuration = configuration;
        start.configFile = configFile;
        // The default has to stand before ReadConfig runs, or it would overwrite the file named by
        // a SHELL line.
        start.batchFile = "C:\\AUTOEXEC.BAT";
        ReadConfig(start, config, freeDosConfig);
        const fs::path batch = OnDriveC(c, start.batchFile);
        // Only the file name is kept for the result; the full host path has been worked out just
        // before.
        start.batchFile = batch.filename().string();
        const std::vector<std::string> lines = Lines(ReadBytes(batch));
        Batch(start, c, lines).Run();
        starts.push_back(start);
    }
    return starts;
}

}  // namespace dos_startup
