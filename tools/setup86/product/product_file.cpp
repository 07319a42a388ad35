#include "product/product_file.h"

#include <toml++/toml.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "common/file_bytes.h"
#include "platform/sim/cp437.h"
#include "product/definition_fields.h"

namespace {

// The colours of a product file that gives none: white on blue, black on grey boxes, black on
// cyan status, white on red messages.
constexpr uint8_t DefaultColours[] = {0x1F, 0x70, 0x30, 0x4F, 0x70};

FilePlace PlaceOf(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

class Reader {
  public:
    Reader(Product& product, const std::string& text) : product_(product) {
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            lines_.push_back(line);
        }
    }

    void Problem(FilePlace place, const std::string& message, bool error = true) {
        product_.diagnostics.push_back({place, error, message});
    }

    // Reports the keys of a table that are not among known.
    void OnlyKeys(const toml::table& table, const std::string& section,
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
                Problem(PlaceOf(key.source()), "unknown key \"" + std::string(key.str()) +
                                                   "\" in " + section + " (known: " + names + ")");
            }
        }
    }

    const toml::table* Table(const toml::table& root, const char* name) {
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

    // A text of at most width characters in code page 437.
    std::optional<std::string> Text(const toml::node& node, const std::string& what, int width) {
        const FilePlace place = PlaceOf(node.source());
        if (!node.is_string()) {
            Problem(place, what + " is a text in quotes");
            return std::nullopt;
        }
        const std::string utf8 = node.as_string()->get();
        std::string text;
        try {
            text = sim::Utf8ToCp437(utf8);
        } catch (const sim::NotInCp437&) {
            // Every character that is missing, each once, at the place of the first.
            std::string missing;
            std::string first;
            int count = 0;
            for (size_t i = 0; i < utf8.size();) {
                const unsigned char lead = static_cast<unsigned char>(utf8[i]);
                const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                const std::string character = utf8.substr(i, length);
                char32_t code = length == 1 ? lead : lead & (0x7F >> length);
                for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
                    code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
                }
                i += length;
                uint8_t ch = 0;
                if (sim::UnicodeToCp437(code, &ch) ||
                    missing.find("\"" + character + "\"") != std::string::npos) {
                    continue;
                }
                char name[16];
                std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
                missing += (missing.empty() ? "\"" : ", \"") + character + "\" (" + name + ")";
                first = first.empty() ? character : first;
                ++count;
            }
            Problem(
                CharacterPlace(place, first.empty() ? "" : first),
                what + ": " + missing + (count == 1 ? " is" : " are") + " not in code page 437");
            return std::nullopt;
        }
        if (static_cast<int>(text.size()) > width) {
            Problem(place, what + " is " + std::to_string(text.size()) +
                               " characters long; the most is " + std::to_string(width));
            return std::nullopt;
        }
        return text;
    }

    template <int N>
    void Field(const toml::table& table, const char* key, const std::string& section,
               CountedString<N>& field, bool macros = false, bool required = false) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            if (required) {
                Problem(PlaceOf(table.source()), section + " needs " + key);
            }
            return;
        }
        if (const auto text = Text(*node, std::string(key), N)) {
            StoreText(field, *text);
            if (macros) {
                product_.macroTexts.push_back({*text, PlaceOf(node->source())});
            }
        }
    }

    template <int N>
    void Lines(const toml::table& table, const char* key, LineList<N>& list, bool macros) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            return;
        }
        const toml::array* array = node->as_array();
        if (array == nullptr) {
            Problem(PlaceOf(node->source()), std::string(key) + " is a list of lines in [ ]");
            return;
        }
        if (array->size() > 8) {
            Problem(PlaceOf((*array)[8].source()), std::string(key) + " has " +
                                                       std::to_string(array->size()) +
                                                       " lines; the most is 8");
            return;
        }
        for (size_t i = 0; i < array->size(); ++i) {
            const std::string what = "line " + std::to_string(i + 1) + " of " + key;
            if (const auto text = Text((*array)[i], what, N)) {
                StoreText(list.lines[i], *text);
                if (macros) {
                    product_.macroTexts.push_back({*text, PlaceOf((*array)[i].source())});
                }
            }
        }
    }

    std::optional<int64_t> Integer(const toml::table& table, const char* key, int64_t max) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        if (!node->is_integer() || node->as_integer()->get() < 0 ||
            node->as_integer()->get() > max) {
            Problem(PlaceOf(node->source()),
                    std::string(key) + " is a whole number from 0 to " + std::to_string(max));
            return std::nullopt;
        }
        return node->as_integer()->get();
    }

    void Flag(const toml::table& table, const char* key, uint8_t& flag) {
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

  private:
    // The column of a character in the line of place, at or after place; place itself when
    // the text writes it as an escape.
    FilePlace CharacterPlace(FilePlace place, const std::string& character) {
        if (place.line < 1 || place.line > static_cast<int>(lines_.size())) {
            return place;
        }
        const std::string& line = lines_[place.line - 1];
        int column = 1;
        for (size_t i = 0; i < line.size(); ++column) {
            if (column >= place.column && line.compare(i, character.size(), character) == 0) {
                return {place.line, column};
            }
            const unsigned char lead = static_cast<unsigned char>(line[i]);
            i += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        }
        return place;
    }

    Product& product_;
    std::vector<std::string> lines_;
};

// A text of an entry, and the place of its value.
template <int N>
std::string EntryText(Reader& reader, const toml::table& table, const char* key,
                      FilePlace* place = nullptr) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
        return "";
    }
    if (place != nullptr) {
        *place = PlaceOf(node->source());
    }
    return reader.Text(*node, key, N).value_or("");
}

void ReadEntry(Reader& reader, Product& product, const toml::table& table,
               const std::filesystem::path& folder) {
    ProductEntry entry;
    reader.OnlyKeys(table, "[[file]]",
                    {"name", "source", "subdirectory", "question", "arguments", "kind"});
    entry.place = PlaceOf(table.source());
    if (!table.empty()) {
        entry.place = PlaceOf(table.cbegin()->first.source());
    }
    entry.namePlace = entry.place;
    if (table.get("name") == nullptr) {
        reader.Problem(entry.place, "a [[file]] needs a name (\"\" for a blank entry)");
    }
    entry.name = EntryText<12>(reader, table, "name", &entry.namePlace);
    entry.subDirectory = EntryText<40>(reader, table, "subdirectory", &entry.subDirectoryPlace);
    entry.kind = 'C';
    if (const toml::node* kind = table.get("kind")) {
        const std::optional<std::string_view> word = kind->value<std::string_view>();
        if (word == "copy") {
            entry.kind = 'C';
        } else if (word == "archive") {
            entry.kind = KindArchive;
        } else if (word == "execute") {
            entry.kind = KindExecute;
        } else {
            reader.Problem(PlaceOf(kind->source()), "kind is \"copy\", \"archive\" or \"execute\"");
        }
    }
    // An execute entry's question field holds the program's arguments instead.
    const char* textKey = entry.kind == KindExecute ? "arguments" : "question";
    const char* otherKey = entry.kind == KindExecute ? "question" : "arguments";
    if (const toml::node* other = table.get(otherKey)) {
        reader.Problem(PlaceOf(other->source()),
                       std::string(entry.kind == KindExecute
                                       ? "an execute entry asks no question: give arguments"
                                       : "only an execute entry takes arguments"));
    }
    FilePlace questionPlace = entry.place;
    entry.question = EntryText<40>(reader, table, textKey, &questionPlace);
    if (table.get(textKey) != nullptr) {
        entry.questionText = static_cast<int>(product.macroTexts.size());
        product.macroTexts.push_back({entry.question, questionPlace});
    }
    entry.sourcePlace = entry.namePlace;
    std::filesystem::path source = sim::Cp437ToUtf8(entry.name);
    if (const toml::node* node = table.get("source")) {
        entry.sourcePlace = PlaceOf(node->source());
        if (node->is_string()) {
            source = node->as_string()->get();
        } else {
            reader.Problem(entry.sourcePlace, "source is a path in quotes");
        }
    }
    entry.source = source.is_absolute() ? source : folder / source;
    product.files.push_back(entry);
}

// [texts]: a ready set by its language, then any text by its name.
void ReadTexts(Reader& reader, Product& product, const toml::table& table) {
    if (const toml::node* language = table.get("language")) {
        if (!UseReadySet(product.texts, language->value<std::string>().value_or(""))) {
            reader.Problem(PlaceOf(language->source()),
                           "language is one of " + ReadySetNames() +
                               "; without it the texts are English");
        }
    }
    for (auto&& [key, node] : table) {
        const std::string name(key.str());
        if (name == "language") {
            continue;
        }
        const TextField* field = FindTextField(name);
        if (field == nullptr) {
            reader.Problem(PlaceOf(key.source()), "unknown text \"" + name +
                                                      "\" in [texts] (setup86 texts lists them)");
            continue;
        }
        // The braces are ASCII: the text is taken into code page 437 whole, then encoded.
        if (const auto text = reader.Text(node, name, 1024)) {
            std::string problem;
            const std::string bytes = EncodeText(*field, *text, &problem);
            if (problem.empty()) {
                SetText(product.texts, *field, bytes);
            } else {
                reader.Problem(PlaceOf(node.source()), name + ": " + problem);
            }
        }
    }
    const std::string answers = AnswerProblem(product.texts);
    if (!answers.empty()) {
        reader.Problem(PlaceOf(table.source()), answers);
    }
}

void ReadTables(Reader& reader, Product& product, const toml::table& root,
                const std::filesystem::path& folder) {
    reader.OnlyKeys(
        root, "the product file",
        {"product", "colours", "file", "config_sys", "autoexec_bat", "restart", "diskettes",
         "texts"});
    InstallDefinition& d = product.definition;
    if (const toml::table* table = reader.Table(root, "product")) {
        reader.OnlyKeys(*table, "[product]",
                        {"title", "directory", "decompressor", "space_needed", "cluster_size",
                         "contact", "footer"});
        reader.Field(*table, "title", "[product]", d.ProductTitle, false, true);
        reader.Field(*table, "directory", "[product]", d.DefaultDirectory, false, true);
        if (const toml::node* directory = table->get("directory")) {
            product.directoryPlace = PlaceOf(directory->source());
        }
        reader.Field(*table, "decompressor", "[product]", d.DecompressorName);
        if (const auto space = reader.Integer(*table, "space_needed", MaxSpaceNeeded)) {
            StoreSpaceNeeded(d.SpaceNeeded, *space);
            product.spaceNeeded = *space;
        }
        if (const auto cluster = reader.Integer(*table, "cluster_size", 32768)) {
            if (*cluster < 512 || (*cluster & (*cluster - 1)) != 0) {
                reader.Problem(PlaceOf(table->get("cluster_size")->source()),
                               "cluster_size is a power of two from 512 to 32768");
            } else {
                product.clusterBytes = *cluster;
            }
        }
        reader.Lines(*table, "contact", d.ContactLines, true);
        reader.Field(*table, "footer", "[product]", d.FooterLine);
    } else {
        reader.Problem({}, "the product file needs a [product] table with title and directory");
    }
    uint8_t* colours[] = {&d.MainColour, &d.BoxColour, &d.StatusColour, &d.MessageColour,
                          &d.HighlightColour};
    const char* colourNames[] = {"main", "box", "status", "message", "highlight"};
    const toml::table* colourTable = reader.Table(root, "colours");
    if (colourTable != nullptr) {
        reader.OnlyKeys(*colourTable, "[colours]",
                        {"main", "box", "status", "message", "highlight"});
    }
    for (int i = 0; i < 5; ++i) {
        *colours[i] = DefaultColours[i];
        if (colourTable != nullptr) {
            if (const auto colour = reader.Integer(*colourTable, colourNames[i], 255)) {
                *colours[i] = static_cast<uint8_t>(*colour);
            }
        }
    }
    if (const toml::node* files = root.get("file")) {
        const toml::array* array = files->as_array();
        if (array == nullptr || !array->is_array_of_tables()) {
            reader.Problem(PlaceOf(files->source()), "each file is a [[file]] table");
        } else {
            for (const toml::node& entry : *array) {
                if (product.files.size() == static_cast<size_t>(FileEntryCount)) {
                    reader.Problem(PlaceOf(entry.source()),
                                   "more than 50 [[file]] entries: the installer holds 50");
                    break;
                }
                ReadEntry(reader, product, *entry.as_table(), folder);
            }
        }
    }
    if (const toml::table* table = reader.Table(root, "config_sys")) {
        reader.OnlyKeys(*table, "[config_sys]",
                        {"lines", "note", "files_minimum", "buffers_minimum"});
        reader.Lines(*table, "lines", d.ConfigLines, true);
        reader.Lines(*table, "note", d.ConfigNote, true);
        StoreNumber(d.FilesMinimum, reader.Integer(*table, "files_minimum", 255).value_or(0));
        StoreNumber(d.BuffersMinimum, reader.Integer(*table, "buffers_minimum", 99).value_or(0));
    } else {
        StoreNumber(d.FilesMinimum, 0);
        StoreNumber(d.BuffersMinimum, 0);
    }
    if (const toml::table* table = reader.Table(root, "autoexec_bat")) {
        reader.OnlyKeys(*table, "[autoexec_bat]",
                        {"lines", "note", "add_to_path", "remark_old_lines"});
        reader.Lines(*table, "lines", d.AutoexecLines, true);
        reader.Lines(*table, "note", d.AutoexecNote, true);
        reader.Flag(*table, "add_to_path", d.AddToPath);
        reader.Flag(*table, "remark_old_lines", d.RemarkOldLines);
    } else {
        d.AddToPath = 'N';
        d.RemarkOldLines = 'N';
    }
    if (const toml::table* table = reader.Table(root, "restart")) {
        reader.OnlyKeys(*table, "[restart]", {"offer", "note"});
        reader.Flag(*table, "offer", d.OfferReboot);
        reader.Lines(*table, "note", d.RebootNote, true);
    } else {
        d.OfferReboot = 'N';
    }
    if (const toml::table* table = reader.Table(root, "texts")) {
        ReadTexts(reader, product, *table);
    }
    product.format = FindDisketteFormat("1.44M");
    if (const toml::table* table = reader.Table(root, "diskettes")) {
        reader.OnlyKeys(*table, "[diskettes]", {"format", "label", "labels"});
        if (const toml::node* format = table->get("format")) {
            product.format = FindDisketteFormat(format->value<std::string>().value_or(""));
            if (product.format == nullptr) {
                reader.Problem(PlaceOf(format->source()),
                               "format is one of " + DisketteFormatNames());
                product.format = FindDisketteFormat("1.44M");
            }
        }
        // A volume label of capitals, digits, blanks, - and _.
        const auto volumeLabel = [&reader](const toml::node& node, const std::string& what) {
            const std::string text = reader.Text(node, what, 11).value_or("");
            for (size_t i = 0; i < text.size(); ++i) {
                const unsigned char ch = static_cast<unsigned char>(text[i]);
                if (!(std::isupper(ch) || std::isdigit(ch) || ch == ' ' || ch == '-' ||
                      ch == '_')) {
                    FilePlace place = PlaceOf(node.source());
                    place.column += static_cast<int>(i) + 1;
                    reader.Problem(place, "a volume label holds capitals, digits, blanks, - and _");
                    break;
                }
            }
            return text;
        };
        const toml::node* label = table->get("label");
        const toml::node* labels = table->get("labels");
        if (label != nullptr && labels != nullptr) {
            reader.Problem(
                PlaceOf(labels->source()),
                "give label (each diskette gets it with its number) or labels, not both");
        } else if (label != nullptr) {
            product.label = volumeLabel(*label, "label");
            product.labelPlace = PlaceOf(label->source());
        } else if (labels != nullptr) {
            product.labelPlace = PlaceOf(labels->source());
            if (const toml::array* array = labels->as_array()) {
                for (size_t i = 0; i < array->size(); ++i) {
                    product.labels.push_back(
                        volumeLabel((*array)[i], "label " + std::to_string(i + 1) + " of labels"));
                }
            } else {
                reader.Problem(product.labelPlace,
                               "labels is a list of labels in [ ], one a diskette");
            }
        }
    }
}

// The first byte that is no part of UTF-8, named at its place (a file saved in another code
// page).
std::optional<Diagnostic> NotUtf8(const std::string& text) {
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80                   ? 1
                              : byte >= 0xC2 && byte < 0xE0 ? 2
                              : byte >= 0xE0 && byte < 0xF0 ? 3
                              : byte >= 0xF0 && byte < 0xF5 ? 4
                                                            : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!whole) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return Diagnostic{
                {line, column},
                true,
                std::string("the byte ") + hex + " is not UTF-8: save the product file as UTF-8"};
        }
        if (byte == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace

Product ParseProduct(const std::string& text, const std::string& path) {
    Product product;
    product.path = path;
    std::memset(static_cast<void*>(&product.definition), 0, sizeof product.definition);
    StoreText(product.definition.StartMarker, "INSTBOS1");
    StoreText(product.definition.EndMarker, "INSTBOS2");
    // A byte-order mark is not part of the text; without it columns count from the text.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::string body = bom ? text.substr(3) : text;
    Reader reader(product, body);
    try {
        const toml::table root = toml::parse(body, path);
        ReadTables(reader, product, root, std::filesystem::path(path).parent_path());
    } catch (const toml::parse_error& error) {
        const std::optional<Diagnostic> bad = NotUtf8(body);
        if (bad) {
            product.diagnostics.push_back(*bad);
        } else {
            std::string message(error.description());
            if (message.find("escape sequence") != std::string::npos) {
                message += " (a DOS path goes in 'single quotes', or with \\\\ in double ones)";
            }
            reader.Problem(PlaceOf(error.source()), message);
        }
    }
    return product;
}

Product ReadProduct(const std::string& path) {
    const std::optional<std::string> text = ReadFileBytes(path);
    if (!text) {
        Product product;
        product.path = path;
        product.diagnostics.push_back({{}, true, "cannot read the product file"});
        return product;
    }
    return ParseProduct(*text, path);
}

bool IsProductFile(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".toml") == 0;
}

Product ReadSoundProduct(const std::string& path) {
    Product product = ReadProduct(path);
    std::string errors;
    for (const Diagnostic& diagnostic : product.diagnostics) {
        if (diagnostic.error) {
            errors += "\n" + FormatDiagnostic(path, diagnostic);
        }
    }
    if (!errors.empty()) {
        throw std::runtime_error("the product file has errors (setup86 check tells all):" + errors);
    }
    return product;
}

InstallDefinition ProductDefinition(const Product& product) {
    InstallDefinition d = product.definition;
    StoreSpaceNeeded(d.SpaceNeeded, product.spaceNeeded.value_or(0));
    for (int n = 1; n <= FileEntryCount; ++n) {
        FileEntry& entry = d.File(n);
        std::memset(static_cast<void*>(&entry), 0, sizeof entry);
        entry.Kind = KindArchive;
        if (n <= static_cast<int>(product.files.size())) {
            const ProductEntry& from = product.files[n - 1];
            StoreText(entry.FileName, from.name);
            StoreText(entry.SubDirectory, from.subDirectory);
            StoreText(entry.Question, from.question);
            entry.Kind = from.kind;
        }
    }
    return d;
}

bool HasErrors(const Product& product) {
    for (const Diagnostic& diagnostic : product.diagnostics) {
        if (diagnostic.error) {
            return true;
        }
    }
    return false;
}

std::string FormatDiagnostic(const std::string& path, const Diagnostic& diagnostic) {
    std::string text = path + ":";
    if (diagnostic.place.line > 0) {
        text += std::to_string(diagnostic.place.line) + ":" +
                std::to_string(diagnostic.place.column) + ":";
    }
    return text + " " + (diagnostic.error ? "" : "warning: ") + diagnostic.message;
}
