// The reading of a product file's TOML values: each taken as the definition holds it (a text
// in code page 437 within its width, a list of lines, a whole number, a flag), and what is
// wrong with it added to the product's diagnostics at its place in the file.
#pragma once

#include <toml++/toml.h>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "product/definition_fields.h"
#include "product/product.h"

FilePlace PlaceOf(const toml::source_region& region);

class ProductReader {
  public:
    // text: the product file's text, without a byte-order mark.
    ProductReader(Product& product, const std::string& text);

    void Problem(FilePlace place, const std::string& message, bool error = true);
    // Reports the keys of a table that are not among known.
    void OnlyKeys(const toml::table& table, const std::string& section,
                  std::initializer_list<const char*> known);
    // The table name of root; nullptr when there is none, or when it is no table (told).
    const toml::table* Table(const toml::table& root, const char* name);
    // A text of at most width characters in code page 437, with no control character and no
    // block marker.
    std::optional<std::string> Text(const toml::node& node, const std::string& what, int width);
    std::optional<int64_t> Integer(const toml::table& table, const char* key, int64_t max);
    // A flag of the definition: FlagYes for true, 'N' for false or none.
    void Flag(const toml::table& table, const char* key, uint8_t& flag);
    // The error of a text the TOML parser refused: its first byte that is no UTF-8 (a file
    // saved in another code page), or the parser's own message.
    void ParseFailed(const toml::parse_error& error);

    // A text field of the definition; macros: the installer expands macros in it.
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

    // A list of up to eight lines of the definition.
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

  private:
    // Reports the text's first control character (below 32, and 127, as TOML escapes make them,
    // or a character whose byte in code page 437 is one); true when it holds one.
    bool ControlCharacters(FilePlace place, const std::string& what, const std::string& utf8);
    // Every character of utf8 that code page 437 lacks, each once, at the place of the first.
    void NotInCodePage(FilePlace place, const std::string& what, const std::string& utf8);
    // The column of a character in the line of place, at or after place; place itself when
    // the text writes it as an escape.
    FilePlace CharacterPlace(FilePlace place, const std::string& character) const;

    Product& product_;
    std::string text_;
    std::vector<std::string> lines_;
};
