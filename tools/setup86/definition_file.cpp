#include "definition_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/sim/cp437.h"

namespace {

const std::string StartMarker = std::string("\x08") + "INSTBOS1";
const std::string EndMarker = std::string("\x08") + "INSTBOS2";

std::string Trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) {
        return "";
    }
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

template <int N>
void Set(CountedString<N>& field, const std::string& utf8, const std::string& where) {
    const std::string text = sim::Utf8ToCp437(utf8);
    if (text.size() > static_cast<size_t>(N)) {
        throw std::runtime_error(where + ": \"" + utf8 + "\" is longer than " + std::to_string(N) +
                                 " characters");
    }
    field.count = 0;
    std::memset(field.chars, 0, N);
    field.AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

uint8_t Flag(const std::string& value, const std::string& where) {
    if (value.size() != 1) {
        throw std::runtime_error(where + ": a flag is one character, Y for yes");
    }
    return static_cast<uint8_t>(value[0]);
}

uint8_t Colour(const std::string& value, const std::string& where) {
    size_t used = 0;
    unsigned long colour = 0;
    try {
        colour = std::stoul(value, &used, 16);
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used != value.size() || colour > 0xFF) {
        throw std::runtime_error(where + ": a colour is two hexadecimal digits, as 1F");
    }
    return static_cast<uint8_t>(colour);
}

std::vector<std::string> SplitBars(const std::string& value) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : value) {
        if (ch == '|') {
            parts.push_back(Trim(part));
            part.clear();
        } else {
            part += ch;
        }
    }
    parts.push_back(Trim(part));
    return parts;
}

}  // namespace

std::vector<unsigned char> ReadBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBinaryFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name) {
    const std::string bytes(data.begin(), data.end());
    const size_t start = bytes.find(StartMarker);
    if (start == std::string::npos) {
        throw std::runtime_error(name + " holds no install definition (no \"INSTBOS1\" marker)");
    }
    if (bytes.find(StartMarker, start + 1) != std::string::npos) {
        throw std::runtime_error(name + " holds more than one \"INSTBOS1\" marker");
    }
    const size_t end = start + offsetof(InstallDefinition, EndMarker);
    if (end + EndMarker.size() > bytes.size() || bytes.compare(end, EndMarker.size(), EndMarker)) {
        throw std::runtime_error(
            name + " holds a damaged install definition: \"INSTBOS2\" is not " +
            std::to_string(offsetof(InstallDefinition, EndMarker)) + " bytes after \"INSTBOS1\"");
    }
    return start;
}

InstallDefinition ReadDefinitionFile(const std::string& path) {
    const std::vector<unsigned char> data = ReadBinaryFile(path);
    InstallDefinition definition;
    std::memcpy(&definition, data.data() + FindDefinitionBlock(data, path), sizeof definition);
    return definition;
}

void ApplyDefinitionText(InstallDefinition& d, const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = name + ":" + std::to_string(number);
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error(where + ": expected \"Field = value\"");
        }
        std::string key = Trim(line.substr(0, equals));
        // The value keeps its inner and trailing blanks up to a final "|" if one is given.
        std::string value = line.substr(equals + 1);
        if (!value.empty() && value[0] == ' ') {
            value.erase(0, 1);
        }
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
            value.pop_back();
        }
        int index = 0;
        const size_t space = key.find(' ');
        if (space != std::string::npos) {
            try {
                index = std::stoi(key.substr(space + 1));
            } catch (const std::logic_error&) {
                throw std::runtime_error(where + ": bad number in \"" + key + "\"");
            }
            key = key.substr(0, space);
        }
        auto line8 = [&](auto& list) -> auto& {
            if (index < 1 || index > 8) {
                throw std::runtime_error(where + ": lines are numbered 1 to 8");
            }
            return list.lines[index - 1];
        };
        auto clear8 = [&](auto& list) {
            for (auto& entry : list.lines) {
                Set(entry, "", where);
            }
        };
        if (key == "DecompressorName") {
            Set(d.DecompressorName, value, where);
        } else if (key == "ProductTitle") {
            Set(d.ProductTitle, value, where);
        } else if (key == "DefaultDirectory") {
            Set(d.DefaultDirectory, value, where);
        } else if (key == "SpaceNeeded") {
            Set(d.SpaceNeeded, value, where);
        } else if (key == "FilesMinimum") {
            Set(d.FilesMinimum, value, where);
        } else if (key == "BuffersMinimum") {
            Set(d.BuffersMinimum, value, where);
        } else if (key == "FooterLine") {
            Set(d.FooterLine, value, where);
        } else if (key == "RemarkOldLines") {
            d.RemarkOldLines = Flag(value, where);
        } else if (key == "AddToPath") {
            d.AddToPath = Flag(value, where);
        } else if (key == "OfferReboot") {
            d.OfferReboot = Flag(value, where);
        } else if (key == "MainColour") {
            d.MainColour = Colour(value, where);
        } else if (key == "BoxColour") {
            d.BoxColour = Colour(value, where);
        } else if (key == "StatusColour") {
            d.StatusColour = Colour(value, where);
        } else if (key == "MessageColour") {
            d.MessageColour = Colour(value, where);
        } else if (key == "HighlightColour") {
            d.HighlightColour = Colour(value, where);
        } else if (key == "AutoexecLine") {
            Set(line8(d.AutoexecLines), value, where);
        } else if (key == "ConfigLine") {
            Set(line8(d.ConfigLines), value, where);
        } else if (key == "AutoexecNote") {
            Set(line8(d.AutoexecNote), value, where);
        } else if (key == "ConfigNote") {
            Set(line8(d.ConfigNote), value, where);
        } else if (key == "ContactLine") {
            Set(line8(d.ContactLines), value, where);
        } else if (key == "RebootNote") {
            Set(line8(d.RebootNote), value, where);
        } else if (key == "Clear") {
            const std::string what = Trim(value);
            if (what == "Files") {
                for (FileEntry& entry : d.Files) {
                    Set(entry.FileName, "", where);
                    Set(entry.SubDirectory, "", where);
                    Set(entry.Question, "", where);
                    entry.Kind = KindArchive;
                }
            } else if (what == "ContactLines") {
                clear8(d.ContactLines);
            } else if (what == "AutoexecNote") {
                clear8(d.AutoexecNote);
            } else if (what == "ConfigNote") {
                clear8(d.ConfigNote);
            } else if (what == "RebootNote") {
                clear8(d.RebootNote);
            } else {
                throw std::runtime_error(where + ": cannot clear \"" + what + "\"");
            }
        } else if (key == "File") {
            if (index < 1 || index > FileEntryCount) {
                throw std::runtime_error(where + ": entries are numbered 1 to 50");
            }
            const std::vector<std::string> parts = SplitBars(value);
            if (parts.size() != 4 || parts[3].size() != 1) {
                throw std::runtime_error(where +
                                         ": an entry is NAME | SUBDIRECTORY | QUESTION | KIND");
            }
            FileEntry& entry = d.File(index);
            Set(entry.FileName, parts[0], where);
            Set(entry.SubDirectory, parts[1], where);
            Set(entry.Question, parts[2], where);
            entry.Kind = static_cast<uint8_t>(parts[3][0]);
        } else {
            throw std::runtime_error(where + ": unknown field \"" + key + "\"");
        }
    }
}
