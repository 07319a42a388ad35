#include "product/product_texts.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "hosttext/cp437.h"
#include "product/ready_texts.h"

namespace {

const std::string DosLineEnd = TEXT_DOS_LINE_END;
const std::string BlinkStart = "{blink}";
const std::string BlinkStop = "{/blink}";

// The widest each value can be on the screen: a title, a drive letter, a DOS file name, a
// diskette number, the definition's space field, a free space of 10 digits, a source folder
// (a longer one is cut at the box's edge), a diskette's file path and the target directory.
const std::map<std::string, int> ValueWidths = {
    {"title", 30},
    {"drive", 1},
    {"file", 12},
    {"disk", 2},
    {"needed", 8},
    {"free", 10},
    {"folder", 30},
    {"path", 15},
    {"directory", 40},
    // The uninstaller's: a count of files or directories, its record's path in the target, a
    // system file's path.
    {"count", 5},
    {"record", 53},
    {"system", 40},
};

// The labels of Yes and No of one program's question bar.
struct AnswerPair {
    const char* yes;
    const char* no;
    const char* program;
};
constexpr AnswerPair AnswerPairs[] = {{"yes", "no", "installer"},
                                      {"uninstall_yes", "uninstall_no", "uninstaller"}};

std::vector<std::string> SplitValues(const std::string& list) {
    std::vector<std::string> values;
    std::stringstream stream(list);
    for (std::string value; std::getline(stream, value, ',');) {
        values.push_back(value);
    }
    return values;
}

std::vector<TextField> MakeFields() {
    std::vector<TextField> fields;
#define INSTALLER_FIELD(field, name, capacity, room, values, english)                              \
    fields.push_back({name, TextBlock::Installer, offsetof(InstallerTexts, field), capacity, room, \
                      SplitValues(values), english,                                                \
                      std::string(english).find(TextBlinkEnd) != std::string::npos,                \
                      std::string(english).find(DosLineEnd) != std::string::npos});
    INSTALLER_TEXTS(INSTALLER_FIELD)
#undef INSTALLER_FIELD
#define ARCHIVE_FIELD(field, name, capacity, english)         \
    fields.push_back({name,                                   \
                      TextBlock::Archive,                     \
                      offsetof(archive::ArchiveTexts, field), \
                      capacity,                               \
                      0,                                      \
                      {},                                     \
                      english,                                \
                      false,                                  \
                      false});
    ARCHIVE_TEXTS(ARCHIVE_FIELD)
#undef ARCHIVE_FIELD
#define UNINSTALL_FIELD(field, name, capacity, room, values, english)                              \
    fields.push_back({name, TextBlock::Uninstall, offsetof(UninstallTexts, field), capacity, room, \
                      SplitValues(values), english, false,                                         \
                      std::string(english).find(DosLineEnd) != std::string::npos});
    UNINSTALL_TEXTS(UNINSTALL_FIELD)
#undef UNINSTALL_FIELD
    return fields;
}

// Where a text lies in its block: its count byte, then its characters.
template <typename Blocks>
auto FieldOf(Blocks& blocks, const TextField& field) {
    using Byte = std::conditional_t<std::is_const_v<Blocks>, const uint8_t, uint8_t>;
    return (field.block == TextBlock::Installer ? reinterpret_cast<Byte*>(&blocks.installer)
            : field.block == TextBlock::Archive ? reinterpret_cast<Byte*>(&blocks.archive)
                                                : reinterpret_cast<Byte*>(&blocks.uninstall)) +
           field.offset;
}

// The labels of Yes and No, each without the blanks that pad it.
std::string Label(const TextBlocks& blocks, const char* name) {
    std::string label = GetText(blocks, *FindTextField(name));
    return label.substr(0, label.find_last_not_of(' ') + 1);
}

void Store(TextBlocks& blocks, const TextField& field, const std::string& bytes) {
    uint8_t* stored = FieldOf(blocks, field);
    std::memset(stored, 0, static_cast<size_t>(field.capacity) + 1);
    stored[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(stored + 1, bytes.data(), bytes.size());
}

}  // namespace

const std::vector<TextField>& TextFields() {
    static const std::vector<TextField> fields = MakeFields();
    return fields;
}

const TextField* FindTextField(const std::string& name) {
    for (const TextField& field : TextFields()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

std::string GetText(const TextBlocks& blocks, const TextField& field) {
    const uint8_t* stored = FieldOf(blocks, field);
    return std::string(reinterpret_cast<const char*>(stored + 1),
                       std::min<int>(stored[0], field.capacity));
}

void SetText(TextBlocks& blocks, const TextField& field, const std::string& bytes) {
    Store(blocks, field, bytes);
    const std::string name = field.name;
    for (const AnswerPair& pair : AnswerPairs) {
        if (name != pair.yes && name != pair.no) {
            continue;
        }
        const std::string yes = Label(blocks, pair.yes);
        const std::string no = Label(blocks, pair.no);
        const size_t width = std::max(yes.size(), no.size());
        Store(blocks, *FindTextField(pair.yes), yes + std::string(width - yes.size(), ' '));
        Store(blocks, *FindTextField(pair.no), no + std::string(width - no.size(), ' '));
        if (!yes.empty() && &pair == &AnswerPairs[0]) {
            blocks.archive.YesKey =
                static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(yes[0])));
        }
    }
}

std::string EncodeText(const TextField& field, const std::string& text, std::string* problem) {
    problem->clear();
    std::string rest = text;
    if (field.status) {
        if (rest.compare(0, BlinkStart.size(), BlinkStart) != 0) {
            *problem = "a status line begins with its blinking label: {blink}...{/blink}";
            return "";
        }
        rest.erase(0, BlinkStart.size());
    }
    std::string bytes;
    std::vector<int> uses(field.values.size());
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
        if (field.status && token == BlinkStop) {
            bytes += static_cast<char>(TextBlinkEnd);
            ++blinkEnds;
            continue;
        }
        size_t value = 0;
        while (value < field.values.size() && token != "{" + field.values[value] + "}") {
            ++value;
        }
        if (value == field.values.size()) {
            std::string known;
            for (const std::string& name : field.values) {
                known += (known.empty() ? "{" : ", {") + name + "}";
            }
            *problem = token + " is none of its values" +
                       (known.empty() ? std::string(": it takes none") : ": it takes " + known);
            return "";
        }
        bytes += static_cast<char>(value == 0 ? TextFirstValue : TextSecondValue);
        ++uses[value];
    }
    if (bytes.empty()) {
        *problem = "it is empty";
    } else if (field.dosLine && bytes.find('$') != std::string::npos) {
        *problem = "DOS prints this line up to its first $: it holds none";
    } else if (field.status && blinkEnds != 1) {
        *problem = "{/blink} ends the blinking label, once";
    }
    for (size_t value = 0; value < field.values.size() && problem->empty(); ++value) {
        if (uses[value] == 0) {
            *problem = "it must show {" + field.values[value] + "}";
        }
    }
    if (field.dosLine) {
        bytes += DosLineEnd;
    }
    if (problem->empty() && static_cast<int>(bytes.size()) > field.capacity) {
        *problem = "it takes " + std::to_string(bytes.size()) + " bytes (each value and {/blink} " +
                   "one); its field holds " + std::to_string(field.capacity);
    }
    if (problem->empty() && field.room > 0 && WidestColumns(field, bytes) > field.room) {
        *problem = "with its values at their widest it is " +
                   std::to_string(WidestColumns(field, bytes)) + " columns wide; its screen has " +
                   std::to_string(field.room);
    }
    return problem->empty() ? bytes : "";
}

int WidestColumns(const TextField& field, const std::string& bytes) {
    int columns = field.dosLine ? -static_cast<int>(DosLineEnd.size()) : 0;
    for (const char byte : bytes) {
        const uint8_t ch = static_cast<uint8_t>(byte);
        columns += ch == TextFirstValue    ? ValueWidths.at(field.values.at(0))
                   : ch == TextSecondValue ? ValueWidths.at(field.values.at(1))
                   : ch == TextBlinkEnd    ? 0
                                           : 1;
    }
    return columns;
}

std::string AuthorText(const TextField& field, const std::string& stored) {
    const std::string bytes =
        field.dosLine ? stored.substr(0, stored.size() - std::min(stored.size(), DosLineEnd.size()))
                      : stored;
    std::string text = field.status ? BlinkStart : "";
    std::string plain;
    const auto flush = [&]() {
        text += hosttext::Cp437ToUtf8(plain);
        plain.clear();
    };
    for (const char byte : bytes) {
        const uint8_t ch = static_cast<uint8_t>(byte);
        if (ch == TextFirstValue || ch == TextSecondValue) {
            flush();
            text += "{" + field.values.at(ch - 1) + "}";
        } else if (ch == TextBlinkEnd) {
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
    const auto letter = [](const std::string& label) {
        return label.empty()                                        ? 0
               : std::isupper(static_cast<unsigned char>(label[0])) ? label[0]
                                                                    : 0;
    };
    for (const AnswerPair& pair : AnswerPairs) {
        const std::string yes = Label(blocks, pair.yes);
        const std::string no = Label(blocks, pair.no);
        const std::string both = std::string(pair.yes) + " and " + pair.no;
        for (const auto& [name, label] : {std::pair{pair.yes, yes}, std::pair{pair.no, no}}) {
            if (label.find('|') != std::string::npos) {
                return std::string(name) + " \"" + hosttext::Cp437ToUtf8(label) +
                       "\" holds |, which parts the " + pair.program +
                       "'s list of answers into more than two: write it without";
            }
        }
        if (letter(yes) == 0 || letter(no) == 0) {
            return both + " each begin with a capital from A to Z: the key that answers it";
        }
        if (letter(yes) == letter(no)) {
            return both + " begin with the same letter: the key that answers each must differ";
        }
    }
    return "";
}

bool UseReadySet(TextBlocks& blocks, const std::string& language) {
    for (const ReadySet& set : ReadySets()) {
        if (language != set.language) {
            continue;
        }
        for (const ReadyText& ready : set.texts) {
            const TextField* field = FindTextField(ready.name);
            std::string problem;
            const std::string bytes =
                field == nullptr ? ""
                                 : EncodeText(*field, hosttext::Utf8ToCp437(ready.text), &problem);
            if (field == nullptr || !problem.empty()) {
                throw std::logic_error(std::string("the ready set ") + set.language + "'s " +
                                       ready.name + ": " + (field ? problem : "no such text"));
            }
            SetText(blocks, *field, bytes);
        }
        return true;
    }
    return false;
}

std::string ReadySetNames() {
    std::string names;
    for (const ReadySet& set : ReadySets()) {
        names +=
            (names.empty() ? "" : ", ") + std::string(set.language) + " (" + set.englishName + ")";
    }
    return names;
}

std::string TextsTable(const TextBlocks& blocks, bool all, bool others) {
    const TextBlocks english;
    std::string table;
    for (const TextField& field : TextFields()) {
        const std::string bytes = GetText(blocks, field);
        if ((field.block != TextBlock::Installer && !others) ||
            (!all && bytes == GetText(english, field))) {
            continue;
        }
        if (all) {
            std::string values;
            for (const std::string& value : field.values) {
                values += " {" + value + "}";
            }
            table += "# " + std::to_string(field.capacity) + " bytes" +
                     (field.room > 0 ? ", " + std::to_string(field.room) + " columns" : "") +
                     (values.empty() ? "" : ";" + values) +
                     (field.status ? " {blink}{/blink}" : "") + "\n";
        }
        // The labels of Yes and No as the author gives them, without the blanks that pad them.
        const std::string name = field.name;
        const bool label = std::any_of(
            std::begin(AnswerPairs), std::end(AnswerPairs),
            [&name](const AnswerPair& pair) { return name == pair.yes || name == pair.no; });
        const std::string text =
            label ? AuthorText(field, Label(blocks, field.name)) : AuthorText(field, bytes);
        std::string quoted;
        for (const char ch : text) {
            quoted += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
        }
        table += std::string(field.name) + " = \"" + quoted + "\"\n";
    }
    return table.empty() ? "" : "[texts]\n" + table;
}
