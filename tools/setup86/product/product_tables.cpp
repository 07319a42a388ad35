#include "product/product_tables.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "product/definition_fields.h"
#include "product/diskette_format.h"
#include "product/dos_names.h"
#include "product/product_texts.h"

namespace {

// The colours of a product file that gives none: white on blue, black on grey boxes, black on
// cyan status, white on red messages.
constexpr uint8_t DefaultColours[] = {0x1F, 0x70, 0x30, 0x4F, 0x70};

constexpr int IdWidth = 30;

// The title without a last word that gives a version ("2.0", "V2", "v1.1"), in capitals and
// without the blanks around it: "ACME Pinball 2.0" and "ACME Pinball 3" are one product.
std::string DefaultProductId(const std::string& title) {
    std::string id = title;
    const size_t end = id.find_last_not_of(' ');
    id.erase(end == std::string::npos ? 0 : end + 1);
    const size_t blank = id.rfind(' ');
    if (blank != std::string::npos) {
        const std::string word = id.substr(blank + 1);
        const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
        if (digit(word[0]) ||
            ((word[0] == 'V' || word[0] == 'v') && word.size() > 1 && digit(word[1]))) {
            id.erase(blank);
        }
    }
    id = hosttext::UpperDos(id);
    const size_t first = id.find_first_not_of(' ');
    const size_t last = id.find_last_not_of(' ');
    return first == std::string::npos ? "" : id.substr(first, last - first + 1);
}

void ReadProductTable(ProductReader& reader, Product& product, const toml::table* table) {
    if (table == nullptr) {
        reader.Problem({}, "the product file needs a [product] table with title and directory");
        return;
    }
    InstallDefinition& d = product.definition;
    reader.OnlyKeys(*table, "[product]",
                    {"title", "id", "directory", "decompressor", "space_needed", "cluster_size",
                     "contact", "footer"});
    reader.Field(*table, "title", "[product]", d.ProductTitle, false, true);
    product.productId = DefaultProductId(
        std::string(reinterpret_cast<const char*>(d.ProductTitle.chars), d.ProductTitle.Length()));
    product.productIdPlace = PlaceOf(table->source());
    if (const toml::node* id = table->get("id")) {
        product.productIdPlace = PlaceOf(id->source());
        product.productId = reader.Text(*id, "id", IdWidth).value_or(product.productId);
        if (product.productId.find_first_not_of(' ') == std::string::npos) {
            reader.Problem(product.productIdPlace,
                           "id is empty: it tells this product's installations from others'");
        }
    }
    reader.Field(*table, "directory", "[product]", d.DefaultDirectory, false, true);
    if (const toml::node* directory = table->get("directory")) {
        product.directoryPlace = PlaceOf(directory->source());
    }
    reader.Field(*table, "decompressor", "[product]", d.DecompressorName);
    if (const auto space = reader.Integer(*table, "space_needed", MaxSpaceNeeded)) {
        StoreSpaceNeeded(d.SpaceNeeded, *space);
        product.spaceNeeded = *space;
        product.spaceNeededPlace = PlaceOf(table->get("space_needed")->source());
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
}

void ReadColours(ProductReader& reader, InstallDefinition& d, const toml::table* table) {
    uint8_t* colours[] = {&d.MainColour, &d.BoxColour, &d.StatusColour, &d.MessageColour,
                          &d.HighlightColour};
    const char* colourNames[] = {"main", "box", "status", "message", "highlight"};
    if (table != nullptr) {
        reader.OnlyKeys(*table, "[colours]", {"main", "box", "status", "message", "highlight"});
    }
    for (int i = 0; i < 5; ++i) {
        *colours[i] = DefaultColours[i];
        if (table != nullptr) {
            if (const auto colour = reader.Integer(*table, colourNames[i], 255)) {
                *colours[i] = static_cast<uint8_t>(*colour);
            }
        }
    }
}

// A text of an entry, and the place of its value.
template <int N>
std::string EntryText(ProductReader& reader, const toml::table& table, const char* key,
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

void ReadEntry(ProductReader& reader, Product& product, const toml::table& table,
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
    std::filesystem::path source = hosttext::Cp437ToUtf8(entry.name);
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

// The [[file]] entries, in order.
void ReadFiles(ProductReader& reader, Product& product, const toml::node* files,
               const std::filesystem::path& folder) {
    if (files == nullptr) {
        return;
    }
    const toml::array* array = files->as_array();
    if (array == nullptr || !array->is_array_of_tables()) {
        reader.Problem(PlaceOf(files->source()), "each file is a [[file]] table");
        return;
    }
    for (const toml::node& entry : *array) {
        if (product.files.size() == static_cast<size_t>(FileEntryCount)) {
            reader.Problem(PlaceOf(entry.source()),
                           "more than 50 [[file]] entries: the installer holds 50");
            break;
        }
        ReadEntry(reader, product, *entry.as_table(), folder);
    }
}

void ReadConfigSys(ProductReader& reader, InstallDefinition& d, const toml::table* table) {
    if (table == nullptr) {
        StoreNumber(d.FilesMinimum, 0);
        StoreNumber(d.BuffersMinimum, 0);
        return;
    }
    reader.OnlyKeys(*table, "[config_sys]", {"lines", "note", "files_minimum", "buffers_minimum"});
    reader.Lines(*table, "lines", d.ConfigLines, true);
    reader.Lines(*table, "note", d.ConfigNote, true);
    StoreNumber(d.FilesMinimum, reader.Integer(*table, "files_minimum", 255).value_or(0));
    StoreNumber(d.BuffersMinimum, reader.Integer(*table, "buffers_minimum", 99).value_or(0));
}

void ReadAutoexecBat(ProductReader& reader, InstallDefinition& d, const toml::table* table) {
    if (table == nullptr) {
        d.AddToPath = 'N';
        d.RemarkOldLines = 'N';
        return;
    }
    reader.OnlyKeys(*table, "[autoexec_bat]", {"lines", "note", "add_to_path", "remark_old_lines"});
    reader.Lines(*table, "lines", d.AutoexecLines, true);
    reader.Lines(*table, "note", d.AutoexecNote, true);
    reader.Flag(*table, "add_to_path", d.AddToPath);
    reader.Flag(*table, "remark_old_lines", d.RemarkOldLines);
}

void ReadUninstall(ProductReader& reader, Product& product, const toml::table* table) {
    if (table == nullptr) {
        return;
    }
    reader.OnlyKeys(*table, "[uninstall]", {"enabled"});
    product.uninstallPlace = PlaceOf(table->source());
    uint8_t enabled = FlagYes;
    if (table->get("enabled") != nullptr) {
        reader.Flag(*table, "enabled", enabled);
    }
    product.uninstaller = enabled == FlagYes;
}

void ReadRestart(ProductReader& reader, InstallDefinition& d, const toml::table* table) {
    if (table == nullptr) {
        d.OfferReboot = 'N';
        return;
    }
    reader.OnlyKeys(*table, "[restart]", {"offer", "note"});
    reader.Flag(*table, "offer", d.OfferReboot);
    reader.Lines(*table, "note", d.RebootNote, true);
}

// [texts]: a ready set by its language, then any text by its name.
void ReadTexts(ProductReader& reader, Product& product, const toml::table* from) {
    if (from == nullptr) {
        return;
    }
    const toml::table& table = *from;
    if (const toml::node* language = table.get("language")) {
        if (!UseReadySet(product.texts, language->value<std::string>().value_or(""))) {
            reader.Problem(PlaceOf(language->source()), "language is one of " + ReadySetNames() +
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
            reader.Problem(PlaceOf(key.source()),
                           "unknown text \"" + name + "\" in [texts] (setup86 texts lists them)");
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

// A volume label of capitals, digits, blanks, - and _.
std::string VolumeLabel(ProductReader& reader, const toml::node& node, const std::string& what) {
    const std::string text = reader.Text(node, what, 11).value_or("");
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (!(std::isupper(ch) || std::isdigit(ch) || ch == ' ' || ch == '-' || ch == '_')) {
            FilePlace place = PlaceOf(node.source());
            place.column += static_cast<int>(i) + 1;
            reader.Problem(place, "a volume label holds capitals, digits, blanks, - and _");
            break;
        }
    }
    return text;
}

void ReadDiskettes(ProductReader& reader, Product& product, const toml::table* table) {
    product.format = FindDisketteFormat("1.44M");
    if (table == nullptr) {
        return;
    }
    reader.OnlyKeys(*table, "[diskettes]", {"format", "label", "labels", "name"});
    if (const toml::node* format = table->get("format")) {
        product.format = FindDisketteFormat(format->value<std::string>().value_or(""));
        if (product.format == nullptr) {
            reader.Problem(PlaceOf(format->source()), "format is one of " + DisketteFormatNames());
            product.format = FindDisketteFormat("1.44M");
        }
    }
    // The name of the folder and image beside it: a DOS name, as the ZIP reaches DOS users.
    if (const toml::node* name = table->get("name")) {
        product.name = reader.Text(*name, "name", 8).value_or("");
        const auto bad = std::find_if_not(product.name.begin(), product.name.end(), [](char ch) {
            return std::isupper(static_cast<unsigned char>(ch)) ||
                   std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_';
        });
        if (product.name.empty() || bad != product.name.end() ||
            !DeviceNameProblem(product.name).empty()) {
            reader.Problem(PlaceOf(name->source()),
                           "name is 1 to 8 capitals, digits, - and _, and no DOS device's, as "
                           "\"PINBALL\" for PINBALL.ZIP");
            product.name.clear();
        }
    }
    const toml::node* label = table->get("label");
    const toml::node* labels = table->get("labels");
    if (label != nullptr && labels != nullptr) {
        reader.Problem(PlaceOf(labels->source()),
                       "give label (each diskette gets it with its number) or labels, not both");
    } else if (label != nullptr) {
        product.label = VolumeLabel(reader, *label, "label");
        product.labelPlace = PlaceOf(label->source());
    } else if (labels != nullptr) {
        product.labelPlace = PlaceOf(labels->source());
        if (const toml::array* array = labels->as_array()) {
            for (size_t i = 0; i < array->size(); ++i) {
                product.labels.push_back(VolumeLabel(
                    reader, (*array)[i], "label " + std::to_string(i + 1) + " of labels"));
            }
        } else {
            reader.Problem(product.labelPlace, "labels is a list of labels in [ ], one a diskette");
        }
    }
}

}  // namespace

void ReadProductTables(ProductReader& reader, Product& product, const toml::table& root,
                       const std::filesystem::path& folder) {
    reader.OnlyKeys(root, "the product file",
                    {"product", "colours", "file", "config_sys", "autoexec_bat", "restart",
                     "uninstall", "diskettes", "texts"});
    // In the order of the file's description, so that its diagnostics come in that order.
    ReadProductTable(reader, product, reader.Table(root, "product"));
    ReadColours(reader, product.definition, reader.Table(root, "colours"));
    ReadFiles(reader, product, root.get("file"), folder);
    ReadConfigSys(reader, product.definition, reader.Table(root, "config_sys"));
    ReadAutoexecBat(reader, product.definition, reader.Table(root, "autoexec_bat"));
    ReadRestart(reader, product.definition, reader.Table(root, "restart"));
    ReadUninstall(reader, product, reader.Table(root, "uninstall"));
    ReadTexts(reader, product, reader.Table(root, "texts"));
    ReadDiskettes(reader, product, reader.Table(root, "diskettes"));
}
