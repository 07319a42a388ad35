// The CONFIG.SYS and AUTOEXEC.BAT updates on an arbitrary old file (or none), checked against a
// small model of how DOS programs read text: a file is either left as it was, without a .OLD
// file, or rewritten with CR LF line ends and CONFIG.OLD or AUTOEXEC.OLD the old file byte for
// byte; every old line comes back in its order (as read, raised, extended or made a remark),
// with the additions in one place among them; a line the update made longer stays within the
// 127 characters that COMMAND.COM reads.
#include <filesystem>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "sysfiles/autoexec_bat.h"
#include "sysfiles/config_sys.h"

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
    for (char& ch : text) {
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    }
    return text;
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch != ' ') {
            out += ch;
        }
    }
    return out;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A definition's line or the target directory never holds a line end or Ctrl-Z: no author
// writes one, and no key of the entry field types one.
template <int N>
CountedString<N> LineText(FuzzInput& input) {
    CountedString<N> text = input.Text<N>();
    for (int i = 0; i < text.Length(); ++i) {
        if (text.At(i) == '\r' || text.At(i) == '\n' || text.At(i) == 0x1A) {
            text.Put(i, '_');
        }
    }
    return text;
}

template <int N>
void SetLines(LineList<N>& list, FuzzInput& input) {
    list = {};
    const int count = input.Byte() % 9;
    for (int i = 0; i < count; ++i) {
        list.lines[i] = LineText<N>(input);
    }
}

// Whether the new line is the old line as the update may give it back.
bool KeepsLine(bool autoexec, const std::string& old, const std::string& now) {
    if (now == old) {
        return true;
    }
    if (!autoexec) {
        // A raised setting: the old key, FILES= or BUFFERS= (after FreeDOS's "!"), with the
        // minimum.
        std::string key = WithoutBlanks(Upper(old));
        key = StartsWith(key, "!") ? key.substr(1) : key;
        return (StartsWith(now, "FILES=") && StartsWith(key, "FILES=")) ||
               (StartsWith(now, "BUFFERS=") && StartsWith(key, "BUFFERS="));
    }
    if (Definition.RemarkOldLines == FlagYes) {
        return now == "REM " + old;
    }
    // A PATH line extended: the old text without its trailing blanks, then the directory.
    std::string trimmed = old;
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return Definition.AddToPath == FlagYes && now.size() <= 127 && StartsWith(now, trimmed) &&
           now.size() > trimmed.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t flags = input.Byte();
    const bool autoexec = flags & 1;
    const bool oldExists = flags & 2;
    const bool additions = flags & 4;
    FuzzPc fuzz(0);
    Definition.RemarkOldLines = flags & 8 ? FlagYes : 'N';
    Definition.AddToPath = flags & 16 ? FlagYes : 'N';
    Definition.FilesMinimum = input.Text<5>();
    Definition.BuffersMinimum = input.Text<5>();
    CoreState.TargetDirectory = LineText<255>(input);
    SetLines(Definition.ConfigLines, input);
    SetLines(Definition.AutoexecLines, input);
    if (!additions) {
        Definition.RemarkOldLines = Definition.AddToPath = 'N';
        Definition.FilesMinimum = Definition.BuffersMinimum = "    0";
        Definition.ConfigLines = Definition.AutoexecLines = {};
    }
    CoreState.ComSpecPath = "C:\\COMMAND.COM";
    const std::string old = input.Rest();

    const fs::path& driveC = fuzz.c;
    const std::string name = autoexec ? "AUTOEXEC" : "CONFIG";
    const std::string systemName = name + (autoexec ? ".BAT" : ".SYS");
    if (oldExists) {
        WriteHostFile(driveC / systemName, old);
    }
    // No fatal error: the drive works. The one box an update may show, a PATH too long to take
    // the directory, gets its key.
    fuzz.pc.Keys("Enter");
    FUZZ_CHECK(fuzz.Run([&] { autoexec ? UpdateAutoexecBat() : UpdateConfigSys(); }) ==
               FuzzPc::End::Returned);

    // Nothing but the system file and its .OLD file is left on the drive.
    for (const auto& entry : fs::directory_iterator(driveC)) {
        const std::string file = entry.path().filename().string();
        FUZZ_CHECK(file == systemName || (oldExists && file == name + ".OLD"));
    }
    const std::string written = ReadHostFile(driveC / systemName);
    if (oldExists && !fs::exists(driveC / (name + ".OLD"))) {
        // Nothing to change: the file stays as it was.
        FUZZ_CHECK(written == old);
        return 0;
    }
    if (oldExists) {
        FUZZ_CHECK(ReadHostFile(driveC / (name + ".OLD")) == old);
    }
    const std::vector<std::string> oldLines =
        oldExists ? DosTextLines(old) : std::vector<std::string>();
    const std::vector<std::string> newLines = DosTextLines(written);
    // Every line is written with CR LF.
    std::string joined;
    for (const std::string& line : newLines) {
        joined += line + "\r\n";
    }
    FUZZ_CHECK(written == joined);
    if (!additions) {
        FUZZ_CHECK(newLines == oldLines);
        return 0;
    }
    // The old lines in their order, the additions (at most a [COMMON] header, FILES=, BUFFERS=,
    // a Path= line and the definition's eight lines) in one run among them.
    FUZZ_CHECK(newLines.size() >= oldLines.size());
    const size_t added = newLines.size() - oldLines.size();
    FUZZ_CHECK(added <= 11);
    // The old lines that come back in place before the additions, and those after them.
    size_t before = 0;
    while (before < oldLines.size() && KeepsLine(autoexec, oldLines[before], newLines[before])) {
        ++before;
    }
    size_t after = 0;
    while (after < oldLines.size() && KeepsLine(autoexec, oldLines[oldLines.size() - 1 - after],
                                                newLines[newLines.size() - 1 - after])) {
        ++after;
    }
    FUZZ_CHECK(before + after >= oldLines.size());
    return 0;
}
