// The uninstaller on an arbitrary record beside it, with arbitrary system files and answers:
// the lines are drawn from the record's keywords with values of any bytes, most records whole
// (their END line right), so that the reading goes past the check. It must end as a program
// ends, change nothing when it refuses the record or the user says No, and otherwise change
// nothing on drive C but the system files of the root (their .OLD files holding them as they
// were) and what lies below the target; no temporary file stays.
#include "drive_changes.h"
#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "run/uninstaller_program.h"
#include "uninstaller_files.h"

namespace {

const char* const Keywords[] = {"ID",   "TITLE", "TARGET",  "ENTRY", "DIR",     "SYSTEM",
                                "PATH", "ADDED", "CREATED", "FILES", "BUFFERS", "END"};

// A keyword's usual value, or the input's bytes.
std::string Value(FuzzInput& input, const std::string& keyword) {
    switch (input.Byte() % 4) {
        case 0:
            return input.Piece();
        case 1:
            return keyword == "ENTRY" ? std::to_string(input.Byte() % 4) + " C:\\GAME"
                   : keyword == "ID"  ? "ACME GAME"
                                      : "C:\\GAME";
        case 2:
            return "C:\\CONFIG.SYS";
        default:
            return "C:\\AUTOEXEC.BAT";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    FuzzPc fuzz(1);
    const std::vector<ProductFile> files = {{1, "GAME.SYS", "driver"},
                                            {2, "DATA\\LEVEL.DAT", input.Piece()}};
    for (const ProductFile& file : files) {
        WriteHostFile(fuzz.c / "GAME" / (file.entry == 1 ? "GAME.SYS" : "DATA/LEVEL.DAT"),
                      file.bytes);
    }
    const std::vector<unsigned char> program = UninstallerProgram("ACME GAME", "ACME GAME", files);
    WriteHostFile(fuzz.c / "GAME" / "UNINSTAL.EXE", std::string(program.begin(), program.end()));
    WriteHostFile(fuzz.c / "CONFIG.SYS", input.Piece());
    WriteHostFile(fuzz.c / "AUTOEXEC.BAT", input.Piece());
    std::vector<std::string> lines = {"SETUP86 RECORD 1"};
    for (int count = input.Byte() % 16; count > 0; --count) {
        const std::string keyword = Keywords[input.Byte() % std::size(Keywords)];
        lines.push_back(keyword + " " + Value(input, keyword));
    }
    std::string record = UninstallRecord(lines);
    if (input.Byte() % 8 == 0) {
        record = input.Piece();
    }
    WriteHostFile(fuzz.c / "GAME" / "UNINSTAL.REC", record);
    fuzz.pc.programName = "C:\\GAME\\UNINSTAL.EXE";
    fuzz.pc.script.Load(FuzzScript(input.Rest(), 0));

    const DriveFiles before = FilesBelow(fuzz.c);
    const FuzzPc::End end = fuzz.Run([&] { RunUninstallerProgram(program); });
    FUZZ_CHECK(end == FuzzPc::End::Exit || end == FuzzPc::End::ScriptUsedUp ||
               end == FuzzPc::End::Restart);
    const DriveFiles after = FilesBelow(fuzz.c);
    if (end == FuzzPc::End::Exit && fuzz.code != 0) {
        FUZZ_CHECK(after == before);
    }
    FUZZ_CHECK(ForbiddenChanges(before, after, "GAME").empty());
    for (const auto& [path, bytes] : after) {
        FUZZ_CHECK(path.size() < 4 || path.substr(path.size() - 4) != ".$$$");
    }
    return 0;
}
