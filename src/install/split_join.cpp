#include "install/split_join.h"

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_screens.h"
#include "core/installer_texts.h"
#include "install/disk_prompts.h"
#include "install/file_proof.h"
#include "install/join_work.h"
#include "install/load_from_source.h"
#include "install/run_state.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "runner/command_interpreter.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"
#include "util/dos_call.h"
#include "util/path.h"
#include "util/text.h"

namespace {

constexpr int NameLength = 12;
// The header, the joined file's name, its time stamp and a second number; the parts follow.
constexpr int HeaderLines = 4;
// The joining line's blanks cover the copying line before it.
constexpr int JoiningLineLength = 39;

constexpr uint16_t InvalidNumericFormat = 106;

// A whole number at the start of a line (read into line); anything but a number there is
// fatal, as it is for a program that reads the number from a text file.
int32_t ReadNumberLine(TextFile& file, Text& line) {
    ReadTextLine(file, line);
    TrimLeft(line);
    int i = 0;
    const bool negative = line.At(0) == '-';
    if (line.At(0) == '-' || line.At(0) == '+') {
        ++i;
    }
    uint32_t value = 0;
    const int firstDigit = i;
    for (; line.At(i) >= '0' && line.At(i) <= '9'; ++i) {
        const uint32_t digit = static_cast<uint32_t>(line.At(i) - '0');
        if (value > (0x80000000u - digit) / 10) {
            platform::FatalIoError(InvalidNumericFormat);
        }
        value = value * 10 + digit;
    }
    if (i == firstDigit || (i < line.Length() && line.At(i) != ' ') ||
        (!negative && value > 0x7FFFFFFFu)) {
        platform::FatalIoError(InvalidNumericFormat);
    }
    return negative ? static_cast<int32_t>(0u - value) : static_cast<int32_t>(value);
}

// The descriptor comes from the diskette: a name in it may only name a file of the current
// directory, so that nothing outside it is copied, created or deleted. An empty line is a part
// that never turns up.
bool IsPlainFileName(const Text& name) {
    if (name.Length() > NameLength || name.Find(':') >= 0 || name.Find('\\') >= 0) {
        return false;
    }
    for (int i = 0; i < name.Length(); ++i) {
        if (ForbiddenNameChars.Find(name.At(i)) >= 0 ||
            (name.At(i) == '.' && name.At(i + 1) == '.')) {
            return false;
        }
    }
    return true;
}

// Reads from line 2 on, each line into line.
bool DescriptorNamesArePlain(TextFile& descriptor, Text& line) {
    ReadTextLine(descriptor, line);
    if (IsBlank(line) || !IsPlainFileName(line)) {
        return false;
    }
    SkipLineRest(descriptor);
    SkipLineRest(descriptor);
    while (!AtEndOfText(descriptor)) {
        ReadTextLine(descriptor, line);
        if (!IsPlainFileName(line)) {
            return false;
        }
    }
    return true;
}

// Positions the descriptor at its line lines + 1.
void RewindPast(TextFile& descriptor, int lines) {
    RewindTextFile(descriptor);
    for (int i = 0; i < lines; ++i) {
        SkipLineRest(descriptor);
    }
}

platform::DosError Delete(const Text& name) {
    return platform::DosDelete(DosPath(name).text);
}

uint32_t SizeOf(const Text& name) {
    platform::DosFindData found;
    CheckDos(platform::DosFindFirst(DosPath(name).text, 0, &found));
    return found.size;
}

[[gnu::noinline]] void ReportMissingDescriptor(const Text& name) {
    ErrorBox(Filled(TextId::PartMissing, name), "");
}

// Deletes the parts among the descriptor's first count + 1 whose bit in copied is set. Apart,
// so that its path buffer is not on the stack while a diskette prompt draws.
[[gnu::noinline]] void DeleteCopiedParts(TextFile& descriptor, const uint8_t* copied, int count,
                                         Text& part) {
    RewindPast(descriptor, HeaderLines);
    for (int i = 0; i <= count && i < 256; ++i) {
        ReadTextLine(descriptor, part);
        if ((copied[i / 8] >> i % 8) & 1) {
            static_cast<void>(Delete(part));
        }
    }
}

// Copies each part that is not in the current directory yet from the source, asking for the
// diskette that holds it, and proves each against entry's layout (none for entry 0); 0 or
// SplitPartMissing. Each part's name is read into part. When a part does not come, or comes
// damaged, the parts copied so far are deleted again: an installation given up leaves no
// pieces behind, and the files that were there before stay.
uint16_t GatherParts(JoinWork& work, const Text& root, uint8_t& diskNumber, int entry, Text& part) {
    uint8_t copied[32] = {};  // a bit for each of the first 256 parts
    for (int count = 0; !AtEndOfText(work.descriptor); ++count) {
        ReadTextLine(work.descriptor, part);
        const LayoutRecord* laid = LayoutOf(entry, count + 2);
        bool whole = true;
        if (!FileExists(part)) {
            Text source = root;
            source.Append(part);
            while ((whole = InsertDiskPrompt(source, diskNumber, laid)) && laid != nullptr &&
                   !DiskHolds(source, laid)) {
                SayWrongDisk(*laid);
            }
            if (whole) {
                Text command = "/C copy ";
                command.Append(source);
                command.Append(" . > Nul");
                RunCommand(command);
                if (count < 256) {
                    copied[count / 8] |= static_cast<uint8_t>(1 << count % 8);
                }
                whole = CopiedWhole(source, part, "");
            }
        }
        if (whole) {
            whole = ProvedOnTarget(part, laid, 0, "", work.proof);
        }
        if (!whole) {
            DeleteCopiedParts(work.descriptor, copied, count, part);
            return SplitPartMissing;
        }
    }
    return 0;
}

[[gnu::noinline]] void ShowJoinStatus(const Text& name, uint8_t blinking) {
    Text status = Filled(TextId::CopyingParts, name);
    ShowStatus(status, blinking);
}

// Opens the part named on the descriptor's next line and shows its name; its size in left.
uint16_t OpenPart(TextFile& descriptor, Text& part, uint32_t& left) {
    ReadTextLine(descriptor, part, NameLength);
    left = SizeOf(part);
    uint16_t input = 0;
    CheckDos(platform::DosOpen(DosPath(part).text, platform::OpenRead, &input));
    return input;
}

// The parts, in the descriptor's order from its current line, copied into the joined file
// and deleted. False when the disk filled up: the joined file is deleted with the parts
// (FailDiskFull).
bool JoinParts(JoinWork& work, const SplitHeader& header, uint8_t blinking) {
    TextFile& descriptor = work.descriptor;
    {
        Text joining = Filled(TextId::Joining);
        PadText(joining, JoiningLineLength, true);
        WriteInWindow(ScreenState.StatusWindow, joining, blinking, 2, 1);
    }
    uint16_t joined = 0;
    CheckDos(platform::DosCreate(DosPath(header.name).text, 0, &joined));
    DrawBox(Definition.BoxColour, 2, 11, 78, 3, true, true);
    uint8_t* const buffer = work.block;
    bool full = false;
    do {
        Text part;
        uint32_t left = 0;
        const uint16_t input = OpenPart(descriptor, part, left);
        Text shown = part;
        PadText(shown, 76, true);
        WriteAt(shown, Definition.BoxColour, 3, 12);
        uint32_t blocks = 0;
        uint16_t got = 0;
        do {
            WriteAt(".", Definition.BoxColour, static_cast<uint8_t>(15 + blocks / 16), 12);
            ++blocks;
            CheckDos(platform::DosRead(input, buffer, sizeof work.block, &got));
            uint16_t wrote = 0;
            CheckDos(platform::DosWrite(joined, buffer, got, &wrote));
            // Once the disk is full, each part left is deleted after its first block.
            full |= wrote < got;
            left = got >= left || full ? 0 : left - got;
        } while (left != 0 && got != 0);
        CheckDos(platform::DosClose(input));
        CheckDos(Delete(part));
    } while (!AtEndOfText(descriptor));
    // A date that cannot be set leaves the joined file dated now; its bytes are whole.
    static_cast<void>(
        platform::DosSetFileTime(joined, static_cast<uint16_t>(header.timeStamp & 0xFFFF),
                                 static_cast<uint16_t>((header.timeStamp >> 16) & 0xFFFF)));
    CheckDos(platform::DosClose(joined));
    ClearBlock(Definition.MainColour, 2, 11, 78, 3);
    if (full) {
        FailDiskFull(header.name, "");
    }
    return !full;
}

// On 0 the descriptor is open and positioned at its first part name.
uint16_t ReadSplitDescriptor(const Text& name, const Text& root, JoinWork& work,
                             SplitHeader& header, uint8_t& diskNumber, int entry) {
    TextFile& descriptor = work.descriptor;
    if (!FileExists(name)) {
        ReportMissingDescriptor(name);
        return SplitDescriptorMissing;
    }
    OpenTextFile(descriptor, name);
    Text line;
    ReadTextLine(descriptor, line);
    if (!line.Equals(SplitHeaderText) || !DescriptorNamesArePlain(descriptor, line)) {
        ErrorBox(Filled(TextId::SplitInvalid), "");
        CloseTextFile(descriptor);
        return SplitDescriptorInvalid;
    }
    RewindPast(descriptor, 1);
    ReadTextLine(descriptor, line, NameLength);
    header.name = line;
    header.timeStamp = ReadNumberLine(descriptor, line);
    header.second = ReadNumberLine(descriptor, line);
    const uint16_t code = GatherParts(work, root, diskNumber, entry, line);
    if (code == 0) {
        RewindPast(descriptor, HeaderLines);
        return 0;
    }
    CloseTextFile(descriptor);
    static_cast<void>(Delete(name));  // the parts went too
    return code;
}

}  // namespace

uint16_t JoinSplitParts(const Text& name, const Text& root, uint8_t& diskNumber,
                        CountedString<12>& joinedName, int entry) {
    const uint8_t blinking = static_cast<uint8_t>(Definition.StatusColour | 0x80);
    ShowJoinStatus(name, blinking);
    JoinWork& work = platform::HookStackTenant(JoinWorkPlace);
    SplitHeader header = {};
    uint16_t code = ReadSplitDescriptor(name, root, work, header, diskNumber, entry);
    if (code == 0) {
        const bool joined = JoinParts(work, header, blinking);
        CloseTextFile(work.descriptor);
        CheckDos(Delete(name));
        const LayoutRecord* descriptor = LayoutOf(entry, 0);
        if (!joined) {
            code = SplitDiskFull;
        } else if (!ProvedOnTarget(header.name, LayoutOf(entry, 1),
                                   descriptor != nullptr ? descriptor->disk : 0, "", work.proof)) {
            code = SplitJoinedDamaged;
        }
    }
    joinedName = header.name;
    return code;
}
