#include "product/product_reader.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "hosttext/utf8.h"
#include "product/marked_blocks.h"

FilePlace PlaceOf(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

ProductReader::ProductReader(Product& product, const std::string& text)
    : product_(product), text_(text) {
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines_.push_back(line);
    }
}

void ProductReader::Problem(FilePlace place, const std::string& message, bool error) {
    product_.diagnostics.push_back({place, error, message});
}

void ProductReader::OnlyKeys(const toml::table& table, const std::string& section,
                             std::initializer_list<const char*> known) {
    for (auto&& [key, node] : table) {
        bool found = false;
        for (const char* name : known) {
            found = found || key.str() == name;
        }
        if (!found) {
            std::string names;
            for (const char* name : known) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            Problem(PlaceOf(key.source()), "unknown key \"" + std::string(key.str()) + "\" in " +
                                               section + " (known: " + names + ")");
        }
    }
}

const toml::table* ProductReader::Table(const toml::table& root, const char* name) {
    const toml::node* node = root.get(name);
    if (node == nullptr) {
        return nullptr;
    }
    if (!node->is_table()) {
        Problem(PlaceOf(node->source()),
                "\"" + std::string(name) + "\" is a table: [" + name + "]");
        return nullptr;
    }
    return node->as_table();
}

std::optional<std::string> ProductReader::Text(const toml::node& node, const std::string& what,
                                               int width) {
    const FilePlace place = PlaceOf(node.source());
    if (!node.is_string()) {
        Problem(place, what + " is a text in quotes");
        return std::nullopt;
    }
    const std::string utf8 = node.as_string()->get();
    if (ControlCharacters(place, what, utf8)) {
        return std::nullopt;
    }
    std::string text;
    try {
        text = hosttext::Utf8ToCp437(utf8);
    } catch (const hosttext::NotInCp437&) {
        NotInCodePage(place, what, utf8);
        return std::nullopt;
    }
    const std::string upper = hosttext::UpperDos(text);
    for (const std::string marker : AllMarkers) {
        if (upper.find(marker) != std::string::npos) {
            Problem(place, what + " holds " + marker +
                               ", a marker of the blocks in INSTALL.EXE, UNINSTAL.EXE and the "
                               "archives, which a program holds once: write it otherwise (" +
                               marker.substr(0, 7) + "-" + marker.substr(7) +
                               " in a text, another name for a file)");
            return std::nullopt;
        }
    }
    if (static_cast<int>(text.size()) > width) {
        Problem(place, what + " is " + std::to_string(text.size()) +
                           " characters long; the most is " + std::to_string(width));
        return std::nullopt;
    }
    return text;
}

std::optional<int64_t> ProductReader::Integer(const toml::table& table, const char* key,
                                              int64_t max) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    if (!node->is_integer() || node->as_integer()->get() < 0 || node->as_integer()->get() > max) {
        Problem(PlaceOf(node->source()),
                std::string(key) + " is a whole number from 0 to " + std::to_string(max));
        return std::nullopt;
    }
    return node->as_integer()->get();
}

void ProductReader::Flag(const toml::table& table, const char* key, uint8_t& flag) {
    flag = 'N';
    const toml::node* node = table.get(key);
    if (node == nullptr) {
        return;
    }
    if (!node->is_boolean()) {
        Problem(PlaceOf(node->source()), std::string(key) + " is true or false");
        return;
    }
    flag = node->as_boolean()->get() ? FlagYes : 'N';
}

void ProductReader::ParseFailed(const toml::parse_error& error) {
    // The first byte that is no UTF-8; its place counts the whole characters before it.
    FilePlace place{1, 1};
    size_t bad = 0;
    for (size_t length = 0; bad < text_.size(); bad += length) {
        length = hosttext::DecodeUtf8(text_, bad).size;
        if (length == 0) {
            break;
        }
        place = text_[bad] == '\n' ? FilePlace{place.line + 1, 1}
                                   : FilePlace{place.line, place.column + 1};
    }
    if (bad < text_.size()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text_[bad]));
        Problem(place,
                std::string("the byte ") + hex + " is not UTF-8: save the product file as UTF-8");
        return;
    }
    std::string message(error.description());
    if (message.find("escape sequence") != std::string::npos) {
        message += " (a DOS path goes in 'single quotes', or with \\\\ in double ones)";
    }
    Problem(PlaceOf(error.source()), message);
}

bool ProductReader::ControlCharacters(FilePlace place, const std::string& what,
                                      const std::string& utf8) {
    // The text as TOML escapes spell it, and the place of its first control character.
    std::string spelled;
    bool found = false;
    FilePlace first;
    for (const char32_t code : hosttext::Utf8ToUnicode(utf8)) {
        std::string character;
        hosttext::AppendUtf8(character, code);
        uint8_t ch = 0;
        if (code >= 0x80 && hosttext::UnicodeToCp437(code, &ch) && (ch < 0x20 || ch == 0x7F)) {
            // A character that code page 437 shows, whose byte DOS takes as a control code.
            Problem(CharacterPlace(place, character),
                    what + ": \"" + character + "\" is the byte " + std::to_string(ch) +
                        " of code page 437, a control character in a DOS text (a line of "
                        "CONFIG.SYS or AUTOEXEC.BAT, a line DOS prints): write another character");
            return true;
        }
        if (code >= 0x20 && code != 0x7F) {
            spelled += character;
            continue;
        }
        const char* escape = code == '\t'   ? "\\t"
                             : code == '\n' ? "\\n"
                             : code == '\b' ? "\\b"
                             : code == '\f' ? "\\f"
                             : code == '\r' ? "\\r"
                                            : nullptr;
        char unicode[8];
        std::snprintf(unicode, sizeof unicode, "\\u%04X", static_cast<unsigned>(code));
        if (!found) {
            found = true;
            first = CharacterPlace(place, escape != nullptr ? escape : unicode);
            if (code == '\t' && first.line == place.line && first.column == place.column) {
                // Not written as an escape: a TAB typed into the text.
                Problem(CharacterPlace(place, character),
                        what + " holds a TAB, a control character in a DOS text: write blanks");
                return true;
            }
        }
        spelled += escape != nullptr ? escape : unicode;
    }
    if (!found) {
        return false;
    }
    Problem(first, what + " \"" + spelled +
                       "\" holds control characters that TOML escapes made of its backslashes: "
                       "in double quotes write \\\\ for each backslash, or single quotes: '" +
                       spelled + "'");
    return true;
}

void ProductReader::NotInCodePage(FilePlace place, const std::string& what,
                                  const std::string& utf8) {
    std::string missing;
    std::string first;
    int count = 0;
    for (const char32_t code : hosttext::Utf8ToUnicode(utf8)) {
        std::string character;
        hosttext::AppendUtf8(character, code);
        uint8_t ch = 0;
        if (hosttext::UnicodeToCp437(code, &ch) ||
            missing.find("\"" + character + "\"") != std::string::npos) {
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
        missing += (missing.empty() ? "\"" : ", \"") + character + "\" (" + name + ")";
        first = first.empty() ? character : first;
        ++count;
    }
    Problem(CharacterPlace(place, first.empty() ? "" : first),
            what + ": " + missing + (count == 1 ? " is" : " are") + " not in code page 437");
}

FilePlace ProductReader::CharacterPlace(FilePlace place, const std::string& character) const {
    if (place.line < 1 || place.line > static_cast<int>(lines_.size())) {
        return place;
    }
    const std::string& line = lines_[place.line - 1];
    int column = 1;
    for (size_t i = 0; i < line.size(); ++column) {
        if (column >= place.column && line.compare(i, character.size(), character) == 0) {
            return {place.line, column};
        }
        // A byte that is no UTF-8 stands for a column of its own.
        i += std::max<size_t>(1, hosttext::DecodeUtf8(line, i).size);
    }
    return place;
}
