#include "product/product_check.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "archive/archive_format.h"
#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "product/dos_file_size.h"
#include "product/dos_names.h"
#include "product/split_descriptor.h"

namespace {

FilePlace Inside(FilePlace place, size_t at) {
    // The value's place is its opening quote.
    return {place.line, place.column + 1 + static_cast<int>(at)};
}

std::string TrimRight(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The uninstaller's own files in the target directory, which no entry may install beside it.
bool UninstallerFile(const Product& product, const std::string& target) {
    return product.uninstaller && (target == "UNINSTAL.EXE" || target == "UNINSTAL.REC");
}

std::string UninstallerFileProblem(const std::string& what, const std::string& target) {
    return what + " installs " + target +
           " into the target directory, where the uninstaller keeps its own " + target +
           ": give it another name or a subdirectory";
}

void Warn(Product& product, FilePlace place, const std::string& message) {
    product.diagnostics.push_back({place, false, message});
}

void Fail(Product& product, FilePlace place, const std::string& message) {
    product.diagnostics.push_back({place, true, message});
}

// A name or path of code page 437 as a message shows it.
std::string Shown(const std::string& name) {
    return hosttext::Cp437ToUtf8(name);
}

// A name or path that DOS stores but DOSBox cannot, nor a CD-ROM when the name is on the
// medium, and the name to write instead.
std::string BeyondAsciiWarning(const std::string& what, const std::string& name, bool onMedium) {
    return what + " \"" + Shown(name) + "\" holds \"" + Shown(name.substr(BeyondAscii(name), 1)) +
           "\", beyond ASCII: DOS keeps it, but DOSBox, whose drives are host folders, can neither "
           "make nor find it" +
           (onMedium ? ", and a CD-ROM cannot carry it" : "") + "; in ASCII, as " +
           Shown(AsciiName(name)) + ", it installs everywhere";
}

// Whether an error was reported for the value at place: at it, or further on in its line.
bool HasErrorAt(const Product& product, FilePlace place) {
    for (const Diagnostic& diagnostic : product.diagnostics) {
        if (diagnostic.error && diagnostic.place.line == place.line &&
            diagnostic.place.column >= place.column) {
            return true;
        }
    }
    return false;
}

void CheckDirectory(Product& product) {
    CountedString<40>& field = product.definition.DefaultDirectory;
    const std::string directory =
        TrimRight(std::string(reinterpret_cast<const char*>(field.chars), field.Length()));
    if (directory.empty()) {
        return;  // reported as missing, or refused as read
    }
    if (directory[0] >= 'a' && directory[0] <= 'z' && directory.size() > 1 && directory[1] == ':') {
        field.chars[0] = static_cast<uint8_t>(directory[0] - 'a' + 'A');
        Warn(product, Inside(product.directoryPlace, 0),
             std::string("directory: the drive letter ") + directory[0] +
                 " is stored in capitals, as DOS names drives: " +
                 static_cast<char>(field.chars[0]) + directory.substr(1));
    }
    if (directory.size() >= 2 && std::isalpha(static_cast<unsigned char>(directory[0])) &&
        directory[1] == ':' && (directory.size() == 2 || directory[2] != '\\')) {
        Fail(product, Inside(product.directoryPlace, 2),
             "directory " + Shown(directory) + " needs a backslash after the drive's colon: " +
                 directory.substr(0, 2) + "\\" + Shown(directory.substr(2)));
        return;
    }
    if (directory.size() > 3 && directory.back() == '\\') {
        Fail(product, Inside(product.directoryPlace, directory.size() - 1),
             "directory " + Shown(directory) +
                 " ends in a backslash: " + Shown(directory.substr(0, directory.size() - 1)));
        return;
    }
    if (directory.size() < 3 || !std::isalpha(static_cast<unsigned char>(directory[0])) ||
        directory[1] != ':' || directory[2] != '\\') {
        Fail(product, product.directoryPlace,
             "directory is a full DOS path with its drive, as C:\\" + Shown(directory));
        return;
    }
    size_t at = 0;
    const std::string problem = DosPathProblem(directory.substr(3), at);
    if (directory.size() > 3 && !problem.empty()) {
        Fail(product, Inside(product.directoryPlace, at + 3), "directory: " + problem);
        return;
    }
    if (const size_t beyond = BeyondAscii(directory); beyond != std::string::npos) {
        Warn(product, Inside(product.directoryPlace, beyond),
             BeyondAsciiWarning("directory", directory, false));
    }
}

// What is wrong with an entry's source that is no file (nor, for an archive, a folder), and
// what to write instead.
std::string SourceProblem(const Product& product, const ProductEntry& entry) {
    const std::string source = entry.source.string();
    std::error_code error;
    if (std::filesystem::exists(entry.source, error)) {
        return "the source " + source + " is neither a file nor a folder";
    }
    // A relative source is one name below the product's folder when written with backslashes.
    std::string written = entry.source.filename().string();
    if (written.find('\\') != std::string::npos) {
        std::replace(written.begin(), written.end(), '\\', '/');
        return "the source " + source +
               " does not exist: a host path takes / between its folders, as source = \"" +
               written + "\"";
    }
    const std::string folder =
        std::filesystem::absolute(std::filesystem::path(product.path).parent_path()).string();
    const bool given = entry.sourcePlace.line != entry.namePlace.line ||
                       entry.sourcePlace.column != entry.namePlace.column;
    if (!given) {
        return "the source " + source +
               " does not exist: without source, an entry's file is the one of its name in the "
               "product file's folder (" +
               folder + "); give source = \"PATH\", from that folder or in full";
    }
    return "the source " + source + " does not exist: give " +
           (entry.kind == KindArchive ? "the archive, or the folder that build packs into it,"
                                      : "the host file") +
           " from the product file's folder (" + folder + ") or in full";
}

// The target paths that entries and the files of archive folders install, as DOS names them:
// a system file in the target itself, and a path that two of them install.
void CheckInstalledFiles(Product& product) {
    std::map<std::string, size_t> installer;  // target path -> the entry that installs it
    for (size_t i = 0; i < product.files.size(); ++i) {
        const ProductEntry& entry = product.files[i];
        const std::filesystem::path folder =
            !entry.packedFrom.empty() ? entry.packedFrom : entry.source;
        if (entry.kind != KindArchive || !std::filesystem::is_directory(folder)) {
            continue;  // the entry's own name is checked with the entry
        }
        const std::string sub = hosttext::UpperDos(TrimRight(entry.subDirectory));
        std::vector<std::string> paths;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file()) {
                std::string relative = std::filesystem::relative(it->path(), folder).string();
                std::replace(relative.begin(), relative.end(), '/', '\\');
                try {
                    paths.push_back(hosttext::UpperDos(hosttext::Utf8ToCp437(relative)));
                } catch (const std::invalid_argument&) {
                    // no name of code page 437: packing the folder reports it
                }
            }
        }
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            // Its files are unpacked on the target by the archive.
            if (BeyondAscii(path) != std::string::npos) {
                Warn(product, entry.sourcePlace, BeyondAsciiWarning("the archive's", path, false));
            }
            if (sub.empty() && (path == "CONFIG.SYS" || path == "AUTOEXEC.BAT")) {
                Warn(product, entry.sourcePlace,
                     "the archive's " + Shown(path) +
                         " is unpacked into the target directory and overwrites the user's own "
                         "when the target is a drive's root");
            }
            const std::string target = sub.empty() ? path : sub + "\\" + path;
            if (UninstallerFile(product, target)) {
                Fail(product, entry.sourcePlace,
                     UninstallerFileProblem("the archive of entry " + std::to_string(i + 1),
                                            target));
            }
            const auto [first, fresh] = installer.emplace(target, i);
            if (!fresh) {
                Warn(product, entry.sourcePlace,
                     "the archive of entry " + std::to_string(i + 1) + " installs " +
                         Shown(target) + ", which entry " + std::to_string(first->second + 1) +
                         " installs too: the later one replaces it");
            }
        }
    }
    // Entries that install a file of the same path as an archive's.
    for (size_t i = 0; i < product.files.size(); ++i) {
        const ProductEntry& entry = product.files[i];
        if (entry.kind == KindExecute || TrimRight(entry.name).empty() ||
            std::filesystem::is_directory(entry.source) || !entry.packedFrom.empty()) {
            continue;
        }
        std::string name = hosttext::UpperDos(entry.name);
        if (IsDescriptorName(name) && std::filesystem::is_regular_file(entry.source)) {
            name = hosttext::UpperDos(ReadHostDescriptor(entry.source).joined);
        }
        const std::string sub = hosttext::UpperDos(TrimRight(entry.subDirectory));
        const auto other = installer.find(sub.empty() ? name : sub + "\\" + name);
        if (other != installer.end()) {
            Warn(product, entry.namePlace,
                 "entry " + std::to_string(i + 1) + " installs " + Shown(other->first) +
                     ", which the archive of entry " + std::to_string(other->second + 1) +
                     " installs too: the later one replaces it");
        }
    }
}

// Macro letters with a value, and the entry numbers each R macro reads.
void CheckMacros(Product& product, std::map<int, std::set<int>>& questionReads) {
    const unsigned char marker = 0xA8;
    for (size_t t = 0; t < product.macroTexts.size(); ++t) {
        const MacroText& text = product.macroTexts[t];
        for (size_t i = 0; i < text.text.size(); ++i) {
            if (static_cast<unsigned char>(text.text[i]) != marker) {
                continue;
            }
            const FilePlace place = Inside(text.place, i);
            if (i + 1 == text.text.size()) {
                Warn(product, place, "a macro marker ¿ ends the text: it is dropped");
                continue;
            }
            const char letter = static_cast<char>(std::toupper(text.text[i + 1]));
            if (std::string("SDNPRF").find(letter) == std::string::npos) {
                Warn(product, place,
                     std::string("¿") + text.text[i + 1] +
                         " is no macro (S D N P R F): the installer drops it");
                continue;
            }
            if (std::string("NPR").find(letter) == std::string::npos) {
                continue;
            }
            const std::string digits = text.text.substr(i + 2, 2);
            if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
                !std::isdigit(static_cast<unsigned char>(digits[1])) || std::stoi(digits) > 50) {
                Warn(product, place,
                     std::string("¿") + letter +
                         " takes an entry number of two digits, 00 to 50, as ¿" + letter + "01");
                continue;
            }
            const int number = std::stoi(digits) == 0 && letter != 'P' ? 1 : std::stoi(digits);
            const std::string macro = std::string("¿") + letter + digits;
            if (number > static_cast<int>(product.files.size())) {
                Fail(product, place,
                     macro + " names entry " + std::to_string(number) + ", but the table has " +
                         std::to_string(product.files.size()) +
                         (product.files.size() == 1 ? " entry" : " entries") +
                         ": the installer would insert nothing");
                continue;
            }
            if (number > 0 && TrimRight(product.files[number - 1].name).empty()) {
                Fail(product, place,
                     macro + " names entry " + std::to_string(number) +
                         ", a blank entry: the installer would insert nothing");
                continue;
            }
            if (letter == 'R') {
                questionReads[static_cast<int>(t)].insert(number);
            }
        }
    }
}

}  // namespace

// Its MZ header and the bytes where the payload starts are read; the rest never is.
bool IsOurArchive(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t header[6] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const uint32_t payload = in ? archive::PayloadOffset(header) : 0;
    uint8_t signature[sizeof archive::Signature] = {};
    in.seekg(payload);
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    return payload != 0 && in &&
           std::memcmp(signature, archive::Signature, sizeof archive::Signature) == 0;
}

void CheckProduct(Product& product) {
    if (HasErrors(product) && product.files.empty() && product.macroTexts.empty()) {
        return;  // nothing was read
    }
    CheckDirectory(product);
    if (product.uninstaller && product.files.size() >= static_cast<size_t>(FileEntryCount)) {
        Fail(product, product.uninstallPlace,
             "[uninstall] takes the last of the installer's " + std::to_string(FileEntryCount) +
                 " entries for UNINSTAL.EXE: the product may have " +
                 std::to_string(FileEntryCount - 1) + " [[file]] entries, not " +
                 std::to_string(product.files.size()));
    }
    if (product.uninstaller && product.productId.empty() &&
        !HasErrorAt(product, product.productIdPlace)) {
        Fail(product, product.productIdPlace,
             "[uninstall] needs an id, and the title gives none: give [product] id");
    }
    bool named = false;
    for (const ProductEntry& entry : product.files) {
        // A name that was refused is reported as such.
        named = named || !TrimRight(entry.name).empty() || HasErrorAt(product, entry.namePlace);
    }
    if (!named) {
        Fail(product, {},
             "the product has no [[file]] entry with a name: the installer would install "
             "nothing");
    }
    std::map<std::string, size_t> firstOfName;
    for (size_t i = 0; i < product.files.size(); ++i) {
        const ProductEntry& entry = product.files[i];
        const int number = static_cast<int>(i) + 1;
        if (TrimRight(entry.name).empty()) {
            if (HasErrorAt(product, entry.namePlace)) {
                continue;  // a name that was refused is not a blank entry
            }
            Warn(product, entry.namePlace,
                 "entry " + std::to_string(number) +
                     " is blank: inside the table the installer still handles it by its kind");
            continue;
        }
        size_t at = 0;
        const std::string problem = DosNameProblem(entry.name, at);
        if (!problem.empty()) {
            Fail(product, Inside(entry.namePlace, at), problem);
        } else if (const size_t beyond = BeyondAscii(entry.name); beyond != std::string::npos) {
            Warn(product, Inside(entry.namePlace, beyond),
                 BeyondAsciiWarning("the name", entry.name, true));
        }
        const std::string upper = hosttext::UpperDos(entry.name);
        if (entry.name.find(".si") != std::string::npos ||
            entry.name.find(".Si") != std::string::npos ||
            entry.name.find(".sI") != std::string::npos) {
            Warn(product, entry.namePlace,
                 "\"" + Shown(entry.name) +
                     "\": the installer joins split files only for \".SI\" in "
                     "capitals");
        } else if (upper != entry.name) {
            Warn(product, entry.namePlace,
                 "\"" + Shown(entry.name) + "\": write file names in capitals, as DOS has them");
        }
        // A split file is installed under the name its descriptor gives.
        std::string installed = upper;
        if (IsDescriptorName(upper) && std::filesystem::is_regular_file(entry.source)) {
            installed = hosttext::UpperDos(ReadHostDescriptor(entry.source).joined);
        }
        if (entry.kind != KindExecute && TrimRight(entry.subDirectory).empty() &&
            UninstallerFile(product, installed)) {
            Fail(product, entry.namePlace,
                 UninstallerFileProblem("entry " + std::to_string(number), installed));
        }
        if ((installed == "CONFIG.SYS" || installed == "AUTOEXEC.BAT") &&
            TrimRight(entry.subDirectory).empty()) {
            Warn(product, entry.namePlace,
                 installed +
                     " installed into the target directory overwrites the user's own when "
                     "the target is a drive's root");
        }
        if (!entry.subDirectory.empty()) {
            const std::string sub = TrimRight(entry.subDirectory);
            if (sub[0] == '\\' || (sub.size() > 1 && sub[1] == ':')) {
                Fail(product, entry.subDirectoryPlace,
                     "subdirectory is below the target directory: no drive, no leading \\");
            } else {
                const std::string pathProblem = DosPathProblem(sub, at);
                if (!pathProblem.empty()) {
                    Fail(product, Inside(entry.subDirectoryPlace, at), pathProblem);
                } else if (const size_t beyond = BeyondAscii(sub); beyond != std::string::npos) {
                    Warn(product, Inside(entry.subDirectoryPlace, beyond),
                         BeyondAsciiWarning("subdirectory", sub, false));
                }
                if (("\\" + sub + "\\").find("\\..\\") != std::string::npos) {
                    Warn(product, entry.subDirectoryPlace,
                         "subdirectory \"" + Shown(sub) + "\" climbs out of the target directory");
                }
            }
        }
        const auto [first, fresh] = firstOfName.emplace(upper, i);
        const bool runsItsCopy =
            entry.kind == KindExecute && i > 0 && product.files[i - 1].name == entry.name;
        if (!fresh && !runsItsCopy) {
            Warn(product, entry.namePlace,
                 "entry " + std::to_string(number) + " has the file name of entry " +
                     std::to_string(first->second + 1) +
                     ": the installer finds the next diskette by the next entry's file");
        }
        // An archive's folder is packed before the check, which reports what it could not pack.
        const bool folder = std::filesystem::is_directory(entry.source);
        if (!runsItsCopy && folder && entry.kind != KindArchive) {
            Fail(product, entry.sourcePlace,
                 "the source " + entry.source.string() +
                     " is a folder: only an archive entry packs one");
        } else if (!runsItsCopy && !folder && !std::filesystem::is_regular_file(entry.source)) {
            Fail(product, entry.sourcePlace, SourceProblem(product, entry));
        } else if (const std::string size = DosFileSizeProblem(entry.source);
                   !runsItsCopy && !folder && !size.empty()) {
            Fail(product, entry.sourcePlace, "the source " + size);
        } else if (entry.kind == KindArchive && !folder && !IsDescriptorName(upper) &&
                   !IsOurArchive(entry.source)) {
            Warn(product, entry.sourcePlace,
                 "the source " + entry.source.string() +
                     " is no archive that setup86 pack makes: the installer runs it as a program "
                     "all the same (fine for another archive program's)");
        }
    }
    CheckInstalledFiles(product);
    std::map<int, std::set<int>> questionReads;
    CheckMacros(product, questionReads);
    // The R macros of questions: a question that leads back to itself expands without end.
    std::map<int, int> questionText;  // entry number -> its question's macro text
    for (size_t i = 0; i < product.files.size(); ++i) {
        questionText[static_cast<int>(i) + 1] = product.files[i].questionText;
    }
    for (const auto& [text, reads] : questionReads) {
        std::set<int> seen;
        std::vector<int> next(reads.begin(), reads.end());
        while (!next.empty()) {
            const int entry = next.back();
            next.pop_back();
            if (!seen.insert(entry).second) {
                continue;
            }
            const auto own = questionText.find(entry);
            if (own == questionText.end()) {
                continue;
            }
            if (own->second == text) {
                Fail(product, product.macroTexts[text].place,
                     "this text's ¿R macros lead back to itself: the installer would expand it "
                     "without end");
                next.clear();
                break;
            }
            const auto further = questionReads.find(own->second);
            if (further != questionReads.end()) {
                next.insert(next.end(), further->second.begin(), further->second.end());
            }
        }
    }
}
