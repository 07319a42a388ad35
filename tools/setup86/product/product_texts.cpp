#include "product/product_texts.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "platform/sim/cp437.h"
#include "product/definition_file.h"
#include "product/product_file.h"
#include "product/ready_texts.h"

namespace {

constexpr uint8_t FirstValue = 1;
constexpr uint8_t SecondValue = 2;
constexpr uint8_t BlinkEnd = 3;
const std::string DosLineEnd = TEXT_DOS_LINE_END;
const std::string BlinkStart = "{blink}";
const std::string BlinkStop = "{/blink}";

// The widest each value can be on the screen: a title, a drive letter, a DOS file name, a
// diskette number, the definition's space field, a free space of 10 digits, a source folder
// (a longer one is cut at the box's edge), a diskette's file path and the target directory.
const std::map<std::string, int> ValueWidths = {
    {"title", 30},  {"drive", 1},   {"file", 12},   {"disk", 2},        {"needed", 8},
    {"free", 10},   {"folder", 30}, {"path", 15},   {"directory", 40},
};

std::vector<std::string> SplitValues(const std::string& list) {
    std::vector<std::string> values;
    std::stringstream stream(list);
    for (std::string value; std::getline(stream, value, ',');) {
        values.push_back(value);
    }
    return values;
}

std::vector<TextSpec> MakeSpecs() {
    std::vector<TextSpec> specs;
#define INSTALLER_SPEC(field, name, capacity, room, values, english)                            \
    specs.push_back({name, TextBlock::Installer, offsetof(InstallerTexts, field), capacity, room, \
                     SplitValues(values), english,                                              \
                     std::string(english).find(BlinkEnd) != std::string::npos,                  \
                     std::string(english).find(DosLineEnd) != std::string::npos});
    INSTALLER_TEXTS(INSTALLER_SPEC)
#undef INSTALLER_SPEC
#define ARCHIVE_SPEC(field, name, capacity, english)                                         \
    specs.push_back({name, TextBlock::Archive, offsetof(archive::ArchiveTexts, field), capacity, \
                     0, {}, english, false, false});
    ARCHIVE_TEXTS(ARCHIVE_SPEC)
#undef ARCHIVE_SPEC
    return specs;
}

// The field of spec: its count byte, then its characters.
template <typename Blocks>
auto FieldOf(Blocks& blocks, const TextSpec& spec) {
    using Byte = std::conditional_t<std::is_const_v<Blocks>, const uint8_t, uint8_t>;
    return (spec.block == TextBlock::Installer ? reinterpret_cast<Byte*>(&blocks.installer)
                                                : reinterpret_cast<Byte*>(&blocks.archive)) +
           spec.offset;
}

// The labels of Yes and No, each without the blanks that pad it.
std::string Label(const TextBlocks& blocks, const char* name) {
    std::string label = GetText(blocks, *FindTextSpec(name));
    return label.substr(0, label.find_last_not_of(' ') + 1);
}

void Store(TextBlocks& blocks, const TextSpec& spec, const std::string& bytes) {
    uint8_t* field = FieldOf(blocks, spec);
    std::memset(field, 0, static_cast<size_t>(spec.capacity) + 1);
    field[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(field + 1, bytes.data(), bytes.size());
}

size_t FindBlock(const std::vector<unsigned char>& data, const std::string& name, TextBlock block,
                 const char* start, const char* end, size_t endOffset) {
    const std::string bytes(data.begin(), data.end());
    const std::string startMarker = std::string("\x08") + start;
    const std::string endMarker = std::string("\x08") + end;
    const size_t at = bytes.find(startMarker);
    if (at == std::string::npos) {
        return std::string::npos;
    }
    if (bytes.find(startMarker, at + 1) != std::string::npos ||
        at + endOffset + endMarker.size() > bytes.size() ||
        bytes.compare(at + endOffset, endMarker.size(), endMarker) != 0) {
        throw std::runtime_error(name + " holds a damaged texts block: \"" + end + "\" is not " +
                                 std::to_string(endOffset) + " bytes after the one \"" + start +
                                 "\"");
    }
    // Each count within its field: the programs read the counts as they stand.
    for (const TextSpec& spec : TextSpecs()) {
        if (spec.block == block && data[at + spec.offset] > spec.capacity) {
            throw std::runtime_error(name + " holds a damaged texts block: " + spec.name +
                                     " is longer than its field");
        }
    }
    return at;
}

}  // namespace

const std::vector<TextSpec>& TextSpecs() {
    static const std::vector<TextSpec> specs = MakeSpecs();
    return specs;
}

const TextSpec* FindTextSpec(const std::string& name) {
    for (const TextSpec& spec : TextSpecs()) {
        if (name == spec.name) {
            return &spec;
        }
    }
    return nullptr;
}

std::string GetText(const TextBlocks& blocks, const TextSpec& spec) {
    const uint8_t* field = FieldOf(blocks, spec);
    return std::string(reinterpret_cast<const char*>(field + 1),
                       std::min<int>(field[0], spec.capacity));
}

void SetText(TextBlocks& blocks, const TextSpec& spec, const std::string& bytes) {
    Store(blocks, spec, bytes);
    const std::string name = spec.name;
    if (name != "yes" && name != "no") {
        return;
    }
    const std::string yes = Label(blocks, "yes");
    const std::string no = Label(blocks, "no");
    const size_t width = std::max(yes.size(), no.size());
    Store(blocks, *FindTextSpec("yes"), yes + std::string(width - yes.size(), ' '));
    Store(blocks, *FindTextSpec("no"), no + std::string(width - no.size(), ' '));
    if (!yes.empty()) {
        blocks.archive.YesKey =
            static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(yes[0])));
    }
}

std::string EncodeText(const TextSpec& spec, const std::string& text, std::string* problem) {
    problem->clear();
    std::string rest = text;
    if (spec.status) {
        if (rest.compare(0, BlinkStart.size(), BlinkStart) != 0) {
            *problem = "a status line begins with its blinking label: {blink}...{/blink}";
            return "";
        }
        rest.erase(0, BlinkStart.size());
    }
    std::string bytes;
    std::vector<int> uses(spec.values.size());
    int blinkEnds = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(rest[i]);
        if (ch == '}') {
            *problem = "a } without its {: braces hold a value";
            return "";
        }
        if (ch != '{') {
            if (ch < 0x20 || ch == 0x7F) {
                *problem = "it holds a control character";
                return "";
            }
            bytes += static_cast<char>(ch);
            continue;
        }
        const size_t close = rest.find('}', i);
        const std::string token = rest.substr(i, close == std::string::npos ? 1 : close - i + 1);
        i = close == std::string::npos ? rest.size() : close;
        if (spec.status && token == BlinkStop) {
            bytes += static_cast<char>(BlinkEnd);
            ++blinkEnds;
            continue;
        }
        size_t value = 0;
        while (value < spec.values.size() && token != "{" + spec.values[value] + "}") {
            ++value;
        }
        if (value == spec.values.size()) {
            std::string known;
            for (const std::string& name : spec.values) {
                known += (known.empty() ? "{" : ", {") + name + "}";
            }
            *problem = token + " is none of its values" +
                       (known.empty() ? std::string(": it takes none") : ": it takes " + known);
            return "";
        }
        bytes += static_cast<char>(value == 0 ? FirstValue : SecondValue);
        ++uses[value];
    }
    if (bytes.empty()) {
        *problem = "it is empty";
    } else if (spec.dosLine && bytes.find('$') != std::string::npos) {
        *problem = "DOS prints this line up to its first $: it holds none";
    } else if (spec.status && blinkEnds != 1) {
        *problem = "{/blink} ends the blinking label, once";
    }
    for (size_t value = 0; value < spec.values.size() && problem->empty(); ++value) {
        if (uses[value] == 0) {
            *problem = "it must show {" + spec.values[value] + "}";
        }
    }
    if (spec.dosLine) {
        bytes += DosLineEnd;
    }
    if (problem->empty() && static_cast<int>(bytes.size()) > spec.capacity) {
        *problem = "it takes " + std::to_string(bytes.size()) + " bytes (each value and {/blink} " +
                   "one); its field holds " + std::to_string(spec.capacity);
    }
    if (problem->empty() && spec.room > 0 && WidestColumns(spec, bytes) > spec.room) {
        *problem = "with its values at their widest it is " +
                   std::to_string(WidestColumns(spec, bytes)) + " columns wide; its screen has " +
                   std::to_string(spec.room);
    }
    return problem->empty() ? bytes : "";
}

int WidestColumns(const TextSpec& spec, const std::string& bytes) {
    int columns = spec.dosLine ? -static_cast<int>(DosLineEnd.size()) : 0;
    for (const char byte : bytes) {
        const uint8_t ch = static_cast<uint8_t>(byte);
        columns += ch == FirstValue    ? ValueWidths.at(spec.values.at(0))
                   : ch == SecondValue ? ValueWidths.at(spec.values.at(1))
                   : ch == BlinkEnd    ? 0
                                       : 1;
    }
    return columns;
}

std::string AuthorText(const TextSpec& spec, const std::string& stored) {
    const std::string bytes =
        spec.dosLine ? stored.substr(0, stored.size() - std::min(stored.size(), DosLineEnd.size()))
                     : stored;
    std::string text = spec.status ? BlinkStart : "";
    std::string plain;
    const auto flush = [&]() {
        text += sim::Cp437ToUtf8(plain);
        plain.clear();
    };
    for (const char byte : bytes) {
        const uint8_t ch = static_cast<uint8_t>(byte);
        if (ch == FirstValue || ch == SecondValue) {
            flush();
            text += "{" + spec.values.at(ch - 1) + "}";
        } else if (ch == BlinkEnd) {
            flush();
            text += BlinkStop;
        } else {
            plain += byte;
        }
    }
    flush();
    return text;
}

std::string AnswerProblem(const TextBlocks& blocks) {
    const std::string yes = Label(blocks, "yes");
    const std::string no = Label(blocks, "no");
    const auto letter = [](const std::string& label) {
        return label.empty() ? 0 : std::isupper(static_cast<unsigned char>(label[0])) ? label[0] : 0;
    };
    if (letter(yes) == 0 || letter(no) == 0) {
        return "yes and no each begin with a capital from A to Z: the key that answers it";
    }
    if (letter(yes) == letter(no)) {
        return "yes and no begin with the same letter: the key that answers each must differ";
    }
    return "";
}

bool UseReadySet(TextBlocks& blocks, const std::string& language) {
    for (const ReadySet& set : ReadySets()) {
        if (language != set.language) {
            continue;
        }
        for (const ReadyText& ready : set.texts) {
            const TextSpec* spec = FindTextSpec(ready.name);
            std::string problem;
            const std::string bytes =
                spec == nullptr ? "" : EncodeText(*spec, sim::Utf8ToCp437(ready.text), &problem);
            if (spec == nullptr || !problem.empty()) {
                throw std::logic_error(std::string("the ready set ") + set.language + "'s " +
                                       ready.name + ": " + (spec ? problem : "no such text"));
            }
            SetText(blocks, *spec, bytes);
        }
        return true;
    }
    return false;
}

std::string ReadySetNames() {
    std::string names;
    for (const ReadySet& set : ReadySets()) {
        names += (names.empty() ? "" : ", ") + std::string(set.language) + " (" + set.englishName +
                 ")";
    }
    return names;
}

std::string TextsTable(const TextBlocks& blocks, bool all, bool archive) {
    const TextBlocks english;
    std::string table;
    for (const TextSpec& spec : TextSpecs()) {
        const std::string bytes = GetText(blocks, spec);
        if ((spec.block == TextBlock::Archive && !archive) ||
            (!all && bytes == GetText(english, spec))) {
            continue;
        }
        if (all) {
            std::string values;
            for (const std::string& value : spec.values) {
                values += " {" + value + "}";
            }
            table += "# " + std::to_string(spec.capacity) + " bytes" +
                     (spec.room > 0 ? ", " + std::to_string(spec.room) + " columns" : "") +
                     (values.empty() ? "" : ";" + values) + (spec.status ? " {blink}{/blink}" : "") +
                     "\n";
        }
        // The labels of Yes and No as the author gives them, without the blanks that pad them.
        const std::string name = spec.name;
        const std::string text =
            name == "yes" || name == "no" ? AuthorText(spec, Label(blocks, spec.name))
                                          : AuthorText(spec, bytes);
        std::string quoted;
        for (const char ch : text) {
            quoted += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
        }
        table += std::string(spec.name) + " = \"" + quoted + "\"\n";
    }
    return table.empty() ? "" : "[texts]\n" + table;
}

size_t FindInstallerTexts(const std::vector<unsigned char>& data, const std::string& name) {
    return FindBlock(data, name, TextBlock::Installer, "INSTTXT1", "INSTTXT2",
                     offsetof(InstallerTexts, EndMarker));
}

size_t FindArchiveTexts(const std::vector<unsigned char>& data, const std::string& name) {
    return FindBlock(data, name, TextBlock::Archive, "ARCTEXT1", "ARCTEXT2",
                     offsetof(archive::ArchiveTexts, EndMarker));
}

InstallerTexts ReadInstallerTextsFile(const std::string& path) {
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".toml") == 0) {
        return ReadSoundProduct(path).texts.installer;
    }
    const std::vector<unsigned char> data = ReadBinaryFile(path);
    InstallerTexts texts = EnglishInstallerBlock;
    const size_t at = FindInstallerTexts(data, path);
    if (at != std::string::npos) {
        std::memcpy(&texts, data.data() + at, sizeof texts);
    }
    return texts;
}
