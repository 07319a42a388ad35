// A product as its product file describes it: the install definition, the host files that go
// onto the diskettes and their format, the places of what the checks look at, and what is
// wrong in the file, each with its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "product/diskette_format.h"
#include "product/product_texts.h"

struct FilePlace {
    int line = 0;  // 0: the file as a whole
    int column = 0;
};

struct Diagnostic {
    FilePlace place;
    bool error = true;  // false: a warning, which does not stop a build
    std::string message;
};

struct ProductEntry {
    std::string name;  // code page 437, as the definition holds it; empty: a blank entry
    std::string subDirectory;
    std::string question;          // an execute entry's arguments
    uint8_t kind = 'C';            // 'C' copy, KindArchive or KindExecute
    std::filesystem::path source;  // the host file; a relative one is below the product's folder
    std::filesystem::path packedFrom;  // an archive packed from a folder: that folder
    FilePlace place;                   // the entry's first key
    FilePlace namePlace;
    FilePlace subDirectoryPlace;
    FilePlace sourcePlace;
    int questionText = -1;  // its question's index in Product::macroTexts
};

// A text in which the installer expands macros, with its place, for the checks.
struct MacroText {
    std::string text;  // code page 437
    FilePlace place;
};

struct Product {
    std::string path;                // the product file, for messages
    InstallDefinition definition{};  // every field but the file table, which files holds
    std::vector<ProductEntry> files;
    std::optional<int64_t> spaceNeeded;  // given by the file; computed by the layout otherwise
    FilePlace spaceNeededPlace;
    int64_t clusterBytes = 8192;  // the target disk's cluster, for that computation
    const DisketteFormat* format = nullptr;
    std::string label;  // the diskettes' volume label, before each one's number; empty: none
    std::vector<std::string> labels;  // or each diskette's own
    std::string name;  // the folder and image of a folder or CD-ROM build; empty: the default
    // What tells the same product in another version (code page 437): [product] id, else the
    // title without its version word, in capitals.
    std::string productId;
    FilePlace productIdPlace;
    bool uninstaller = false;  // [uninstall], unless it says enabled = false
    FilePlace uninstallPlace;
    FilePlace labelPlace;
    FilePlace directoryPlace;
    std::vector<MacroText> macroTexts;
    TextBlocks texts;  // English, a ready set, and what [texts] gives on top
    std::vector<Diagnostic> diagnostics;
};

bool HasErrors(const Product& product);
// "FILE:LINE:COLUMN: message", with "warning: " before a warning's message.
std::string FormatDiagnostic(const std::string& path, const Diagnostic& diagnostic);
