// The CONFIG.SYS and AUTOEXEC.BAT updates on an arbitrary old file (or none), checked against a
// small model of how DOS programs read text: CONFIG.OLD and AUTOEXEC.OLD are the old file byte
// for byte, every old line comes back in its place (as read, raised, extended or made a remark)
// with the additions after it, and with nothing to add the lines come back exactly as read.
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
bool KeepsLine(bool autoexec, const std::string& old, const std::string& now,
               const std::string& dir) {
    if (!autoexec) {
        // A raised setting: the old key, FILES= or BUFFERS=, with the minimum.
        const std::string key = WithoutBlanks(Upper(old));
        return now == old || (StartsWith(now, "FILES=") && StartsWith(key, "FILES=")) ||
               (StartsWith(now, "BUFFERS=") && StartsWith(key, "BUFFERS="));
    }
    if (Definition.RemarkOldLines == FlagYes) {
        return now == "REM " + old;
    }
    const bool pathLine = StartsWith(WithoutBlanks(Upper(old)), "PATH");
    return now == old || (Definition.AddToPath == FlagYes && pathLine && now.size() >= dir.size() &&
                          now.compare(now.size() - dir.size(), dir.size(), dir) == 0);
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
    // No error box (it would wait for a key) and no fatal error: the drive works.
    FUZZ_CHECK(fuzz.Run([&] { autoexec ? UpdateAutoexecBat() : UpdateConfigSys(); }) ==
               FuzzPc::End::Returned);

    // Nothing but the system file and its .OLD file is left on the drive.
    for (const auto& entry : fs::directory_iterator(driveC)) {
        const std::string file = entry.path().filename().string();
        FUZZ_CHECK(file == systemName || (oldExists && file == name + ".OLD"));
    }
    if (oldExists) {
        FUZZ_CHECK(ReadHostFile(driveC / (name + ".OLD")) == old);
    }
    const std::string written = ReadHostFile(driveC / systemName);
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
    FUZZ_CHECK(newLines.size() >= oldLines.size());
    FUZZ_CHECK(newLines.size() <= oldLines.size() + 10);
    const std::string dir =
        WithoutBlanks(std::string(reinterpret_cast<const char*>(CoreState.TargetDirectory.chars),
                                  CoreState.TargetDirectory.Length()));
    for (size_t i = 0; i < oldLines.size(); ++i) {
        FUZZ_CHECK(KeepsLine(autoexec, oldLines[i], newLines[i], dir));
    }
    return 0;
}
