#include "product/product_show.h"

#include <cstdio>
#include <sstream>

#include "hosttext/cp437.h"
#include "hosttext/utf8.h"
#include "product/definition_fields.h"
#include "product/product_file.h"
#include "util/number_text.h"

namespace {

template <int N>
std::string Cp437(const CountedString<N>& text) {
    return std::string(reinterpret_cast<const char*>(text.chars), text.Length());
}

// A TOML basic string of a code page 437 text.
template <int N>
std::string Quoted(const CountedString<N>& text) {
    std::string out = "\"";
    for (char ch : Cp437(text)) {
        const uint8_t byte = static_cast<uint8_t>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            out += escape;
        } else {
            hosttext::AppendUtf8(out, hosttext::Cp437ToUnicode(byte));
        }
    }
    return out + "\"";
}

// The number a number text holds, as the installer reads it (spaces removed, 0 when it is no
// number), with a comment when the text is not the form that build writes.
template <int N>
std::string Number(const CountedString<N>& text) {
    const int32_t value = TextToInt(text);
    CountedString<N> built;
    if constexpr (N == 8) {
        StoreSpaceNeeded(built, value);
    } else {
        StoreNumber(built, value);
    }
    if (Cp437(text) == Cp437(built)) {
        return std::to_string(value);
    }
    return std::to_string(value) + "  # stored as " + Quoted(text);
}

template <int N>
void Lines(std::ostream& out, const char* key, const LineList<N>& list) {
    int used = 0;
    for (int i = 1; i <= 8; ++i) {
        used = list.Line(i).Length() > 0 ? i : used;
    }
    out << key << " = [";
    for (int i = 1; i <= used; ++i) {
        out << "\n    " << Quoted(list.Line(i)) << ",";
    }
    out << (used > 0 ? "\n]\n" : "]\n");
}

const char* Flag(uint8_t flag) {
    return flag == FlagYes ? "true" : "false";
}

std::string Colour(uint8_t colour) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", colour);
    return hex;
}

bool DefaultEntry(const FileEntry& entry) {
    return entry.FileName.Length() == 0 && entry.SubDirectory.Length() == 0 &&
           entry.Question.Length() == 0 && entry.Kind == KindArchive;
}

// A TOML basic string of an ASCII text (a format, label or name).
std::string Plain(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::string ShowProduct(const InstallDefinition& d, const DiskettesTable* diskettes,
                        const ShownUninstaller& uninstaller) {
    std::ostringstream out;
    out << "[product]\n";
    out << "title = " << Quoted(d.ProductTitle) << "\n";
    if (!uninstaller.productId.empty()) {
        CountedString<30> id;
        StoreText(id, uninstaller.productId);
        out << "id = " << Quoted(id) << "\n";
    }
    out << "directory = " << Quoted(d.DefaultDirectory) << "\n";
    out << "decompressor = " << Quoted(d.DecompressorName) << "\n";
    out << "space_needed = " << Number(d.SpaceNeeded) << "\n";
    Lines(out, "contact", d.ContactLines);
    out << "footer = " << Quoted(d.FooterLine) << "\n";
    out << "\n[colours]\nmain = " << Colour(d.MainColour) << "\nbox = " << Colour(d.BoxColour)
        << "\nstatus = " << Colour(d.StatusColour) << "\nmessage = " << Colour(d.MessageColour)
        << "\nhighlight = " << Colour(d.HighlightColour) << "\n";
    int last = 0;
    for (int n = 1; n <= FileEntryCount; ++n) {
        last = DefaultEntry(d.File(n)) ? last : n;
    }
    for (int n = 1; n <= last; ++n) {
        if (n == uninstaller.uninstallEntry) {
            continue;  // build adds it again for [uninstall]
        }
        const FileEntry& entry = d.File(n);
        out << "\n[[file]]\nname = " << Quoted(entry.FileName) << "\n";
        if (entry.SubDirectory.Length() > 0) {
            out << "subdirectory = " << Quoted(entry.SubDirectory) << "\n";
        }
        if (entry.Question.Length() > 0) {
            out << (entry.Kind == KindExecute ? "arguments" : "question") << " = "
                << Quoted(entry.Question) << "\n";
        }
        out << "kind = \""
            << (entry.Kind == KindArchive   ? "archive"
                : entry.Kind == KindExecute ? "execute"
                                            : "copy")
            << "\"\n";
    }
    out << "\n[config_sys]\n";
    Lines(out, "lines", d.ConfigLines);
    Lines(out, "note", d.ConfigNote);
    out << "files_minimum = " << Number(d.FilesMinimum) << "\n";
    out << "buffers_minimum = " << Number(d.BuffersMinimum) << "\n";
    out << "\n[autoexec_bat]\n";
    Lines(out, "lines", d.AutoexecLines);
    Lines(out, "note", d.AutoexecNote);
    out << "add_to_path = " << Flag(d.AddToPath) << "\n";
    out << "remark_old_lines = " << Flag(d.RemarkOldLines) << "\n";
    out << "\n[restart]\noffer = " << Flag(d.OfferReboot) << "\n";
    Lines(out, "note", d.RebootNote);
    if (uninstaller.uninstaller) {
        out << "\n[uninstall]\nenabled = true\n";
    }
    out << "\n[diskettes]\n";
    if (diskettes == nullptr) {
        out << "format = \"1.44M\"  # a program keeps no medium: " << DisketteFormatNames() << "\n";
        return out.str();
    }
    out << "format = " << Plain(diskettes->format) << "\n";
    if (!diskettes->label.empty()) {
        out << "label = " << Plain(diskettes->label) << "\n";
    }
    if (!diskettes->labels.empty()) {
        out << "labels = [";
        for (size_t i = 0; i < diskettes->labels.size(); ++i) {
            out << (i == 0 ? "" : ", ") << Plain(diskettes->labels[i]);
        }
        out << "]\n";
    }
    if (!diskettes->name.empty()) {
        out << "name = " << Plain(diskettes->name) << "\n";
    }
    return out.str();
}
