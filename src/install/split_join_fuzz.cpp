// The split join on an arbitrary descriptor and parts spread over up to four diskettes, with a
// key script that changes diskettes, presses Esc and types at the prompts. It must end, change
// no diskette, write nothing outside the current directory, and when it succeeds with plain
// part names, join exactly the parts the descriptor names.
#include <regex>
#include <set>

#include "core/installer_state.h"
#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "install/split_join.h"
#include "platform/dos_files.h"

namespace {

bool IsPlainName(const std::string& name) {
    static const std::regex Plain("[A-Z0-9]{1,8}(\\.[A-Z0-9]{1,3})?");
    return std::regex_match(name, Plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int diskettes = 1 + input.Byte() % 4;
    FuzzPc fuzz(diskettes);
    const std::string descriptor = input.Piece();
    WriteHostFile(fuzz.c / "T" / "DATA.SI", descriptor);
    // Each part: where it lies (0: the current directory already), its name and its bytes.
    std::map<std::string, std::string> parts;
    std::set<std::string> names;
    bool repeated = false;
    const int partCount = input.Byte() % 7;
    for (int i = 0; i < partCount; ++i) {
        const int where = input.Byte() % (diskettes + 1);
        const std::string name = input.Piece();
        const std::string bytes = input.Piece();
        if (!IsPlainName(name)) {
            continue;
        }
        repeated = repeated || !names.insert(name).second;
        parts[name] = bytes;
        WriteHostFile((where == 0 ? fuzz.c / "T" : fuzz.disks[where - 1]) / name, bytes);
    }
    fuzz.pc.script.Load(FuzzScript(input.Rest(), diskettes));
    std::vector<std::map<std::string, std::string>> disksBefore;
    for (const auto& disk : fuzz.disks) {
        disksBefore.push_back(FilesBelow(disk));
    }

    CoreState.SourceDrive = "A";
    CoreState.ComSpecPath = "C:\\COMMAND.COM";
    FUZZ_CHECK(platform::DosChangeDirectory("C:\\T") == platform::DosOk);
    uint8_t diskNumber = 1;
    CountedString<12> joined;
    uint16_t result = 0;
    const FuzzPc::End end =
        fuzz.Run([&] { result = JoinSplitParts("DATA.SI", "A:\\", diskNumber, joined); });
    FUZZ_CHECK(end != FuzzPc::End::Restart);

    for (size_t i = 0; i < fuzz.disks.size(); ++i) {
        FUZZ_CHECK(FilesBelow(fuzz.disks[i]) == disksBefore[i]);
    }
    const auto onC = FilesBelow(fuzz.c);
    for (const auto& [name, bytes] : onC) {
        FUZZ_CHECK(name == "T" || name.rfind("T/", 0) == 0);
    }
    if (end != FuzzPc::End::Returned || result != 0) {
        return 0;
    }
    FUZZ_CHECK(onC.count("T/DATA.SI") == 0 ||
               std::string(reinterpret_cast<const char*>(joined.chars), joined.Length()) ==
                   "DATA.SI");
    // Plain names, each given once and none the descriptor's: the joined file is the parts in
    // the descriptor's order.
    const std::vector<std::string> lines = DosTextLines(descriptor);
    const std::string joinedName = lines.size() > 1 ? lines[1] : "";
    if (repeated || !IsPlainName(joinedName) || joinedName == "DATA.SI") {
        return 0;
    }
    std::string expected;
    std::set<std::string> listed;
    for (size_t i = 4; i < lines.size(); ++i) {
        if (parts.count(lines[i]) == 0 || lines[i] == joinedName || lines[i] == "DATA.SI" ||
            !listed.insert(lines[i]).second) {
            return 0;
        }
        expected += parts[lines[i]];
    }
    FUZZ_CHECK(onC.count("T/" + joinedName) == 1);
    FUZZ_CHECK(onC.at("T/" + joinedName) == expected);
    for (const std::string& part : listed) {
        FUZZ_CHECK(onC.count("T/" + part) == 0);
    }
    return 0;
}
