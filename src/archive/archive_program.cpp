#include "archive/archive_program.h"

#include "archive/archive_format.h"
#include "archive/archive_texts.h"
#include "archive/crc32.h"
#include "archive/lzma_decoder.h"
#include "platform/dos_files.h"
#include "platform/standard_io.h"
#include "util/dos_call.h"

namespace archive {

namespace {

enum class Mode : uint8_t { Unpack, List, Test };

struct ArchiveProgramState {
    Decoder decoder;
    Crc32Table crcTable;
    uint16_t archiveHandle;
    bool readFailed;
};

constinit ArchiveProgramState state{};

void SayBytes(const void* bytes, uint16_t length) {
    uint16_t done = 0;
    (void)platform::DosWrite(platform::StandardOutput, bytes, length, &done);
}

void Say(const char* text) {
    uint16_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    SayBytes(text, length);
}

// A counted text: its count, then its characters. Those of the texts block are as setup86
// wrote them, each count within its field.
void Say(const uint8_t* counted) {
    SayBytes(counted + 1, counted[0]);
}
template <int N>
constexpr const uint8_t* Counted(const CountedString<N>& text) {
    return &text.count;
}

// Every line about a file: what, the path and the line's end; returns code, for the failures.
uint8_t SayLine(const uint8_t* what, const char* path, uint8_t code = 0) {
    Say(what);
    Say(path);
    Say("\r\n");
    return code;
}

// high * 2^32 + low in decimal, right-aligned in width: sizes up to 4 GB - 1 each and a total of
// up to 65,535 of them. Long division by 10 in 16-bit steps needs no 64-bit arithmetic.
void SayNumber(uint32_t low, int16_t width, uint16_t high = 0) {
    uint16_t limbs[3] = {high, static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low)};
    char digits[24];
    char* at = digits + sizeof digits - 1;
    *at = 0;
    do {
        uint32_t rest = 0;
        for (uint16_t& limb : limbs) {
            rest = rest << 16 | limb;
            limb = static_cast<uint16_t>(rest / 10);
            rest %= 10;
        }
        *--at = static_cast<char>('0' + rest);
        --width;
    } while ((limbs[0] | limbs[1] | limbs[2]) != 0);
    while (width-- > 0) {
        *--at = ' ';
    }
    Say(at);
}

uint16_t ReadArchive(void* /*context*/, uint8_t* buffer, uint16_t count) {
    uint16_t done = 0;
    if (platform::DosRead(state.archiveHandle, buffer, count, &done) != platform::DosOk) {
        state.readFailed = true;
        return 0;
    }
    return done;
}

bool ReadWhole(void* bytes, uint16_t count) {
    return ReadArchive(nullptr, static_cast<uint8_t*>(bytes), count) == count;
}

// What the decoder writes: into a file (handle not 0) or nowhere, with its CRC-32 either way.
struct FileOutput {
    uint16_t handle;
    uint32_t crc;
    bool diskFull;
};

bool WriteOutput(void* context, const uint8_t* bytes, uint16_t count) {
    auto& output = *static_cast<FileOutput*>(context);
    output.crc = UpdateCrc32(state.crcTable, output.crc, bytes, count);
    if (output.handle == 0) {
        return true;
    }
    uint16_t done = 0;
    if (platform::DosWrite(output.handle, bytes, count, &done) != platform::DosOk) {
        return false;
    }
    output.diskFull = done < count;
    return !output.diskFull;
}

// Reads past a file's packed bytes.
// False when the archive ends before the file's packed bytes do.
bool SkipPacked(const FileHeader& file) {
    FileOutput nowhere{0, 0, false};
    return DecodeFile(state.decoder, {}, MethodStored, file.packedSize, file.packedSize,
                      {ReadArchive, nullptr}, {WriteOutput, &nowhere}) == DecodeResult::Done;
}

// The entry's path below the current directory: DIR\NAME or NAME.
void EntryPath(const FileHeader& file, char* path) {
    int length = 0;
    for (int i = 0; file.directory[i] != 0; ++i) {
        path[length++] = file.directory[i];
    }
    if (length != 0) {
        path[length++] = '\\';
    }
    for (int i = 0; file.name[i] != 0; ++i) {
        path[length++] = file.name[i];
    }
    path[length] = 0;
}

bool IsDirectory(const char* path) {
    uint16_t attributes = 0;
    return platform::DosGetFileAttributes(path, &attributes) == platform::DosOk &&
           (attributes & platform::AttrDirectory) != 0;
}

// Creates each directory of the entry's path that is not there yet.
bool MakeEntryDirectories(char* path) {
    for (int i = 0; path[i] != 0; ++i) {
        if (path[i] != '\\') {
            continue;
        }
        path[i] = 0;
        const bool made = IsDirectory(path) || platform::DosMakeDirectory(path) == platform::DosOk;
        path[i] = '\\';
        if (!made) {
            return false;
        }
    }
    return true;
}

// Asks before an existing file is replaced; 'Y' replaces, any other key keeps it.
bool MayReplace(const char* path) {
    uint16_t attributes = 0;
    if (platform::DosGetFileAttributes(path, &attributes) != platform::DosOk) {
        return true;
    }
    Say(path);
    Say(Counted(Texts.Replace));
    const uint8_t key = platform::DosReadKeyWithoutEcho();
    const char answer[4] = {static_cast<char>(key >= ' ' ? key : ' '), '\r', '\n', 0};
    Say(answer);
    // Y answers in every language: the installer types it.
    const uint8_t capital = key & 0xDF;
    if (capital != 'Y' && capital != Texts.YesKey) {
        return false;
    }
    // A read-only file is replaced too, once the user has said so.
    (void)platform::DosSetFileAttributes(path, 0);
    return true;
}

// What the line of a file that fails says before its path, by the exit code from ExitDamaged on.
constexpr const uint8_t* FileFailures[] = {Counted(Texts.DamagedArchive), Counted(Texts.DiskFull),
                                           Counted(Texts.CannotWrite), Counted(Texts.CannotRead)};
static_assert(ExitDiskFull == ExitDamaged + 1 && ExitCannotCreate == ExitDamaged + 2 &&
              ExitCannotRead == ExitDamaged + 3);

// The test's own line, in English as the rest of /T.
constexpr uint8_t TestingText[] = "\x08Testing ";

// Unpacks or tests one file whose header has been read; its packed bytes follow.
uint8_t UnpackFile(const LzmaProperties& properties, const FileHeader& file, Mode mode) {
    DosPath entry;
    EntryPath(file, entry.text);
    char* path = entry.text;
    FileOutput output{0, 0, false};
    const uint8_t* doing = TestingText;
    if (mode == Mode::Unpack) {
        if (!MakeEntryDirectories(path) || IsDirectory(path)) {
            return SayLine(Counted(Texts.CannotCreate), path, ExitCannotCreate);
        }
        doing = Counted(Texts.Extracting);
        if (!MayReplace(path)) {
            // A solid file is decoded to nowhere all the same: the files after it go on from its
            // window and model.
            doing = Counted(Texts.Skipping);
        } else if (platform::DosCreate(path, 0, &output.handle) != platform::DosOk) {
            return SayLine(Counted(Texts.CannotCreate), path, ExitCannotCreate);
        }
    }
    (void)SayLine(doing, path);
    uint8_t code = ExitUnpacked;
    if (mode == Mode::Unpack && output.handle == 0 && file.method != MethodSolid) {
        (void)SkipPacked(file);
    } else {
        const DecodeResult result =
            DecodeFile(state.decoder, properties, file.method, file.packedSize, file.size,
                       {ReadArchive, nullptr}, {WriteOutput, &output});
        if (result == DecodeResult::SinkFailed) {
            code = output.diskFull ? ExitDiskFull : ExitCannotCreate;
        } else if (result == DecodeResult::Damaged || output.crc != file.crc) {
            code = ExitDamaged;
        }
    }
    // The archive's own read failing comes first: the rest follows from it.
    if (state.readFailed) {
        code = ExitCannotRead;
    }
    if (output.handle != 0) {
        (void)platform::DosSetFileTime(output.handle, file.time, file.date);
        const bool closed = platform::DosClose(output.handle) == platform::DosOk;
        if (code == ExitUnpacked && !closed) {
            code = ExitCannotCreate;
        }
        if (code != ExitUnpacked) {
            // No partial or wrong file stays behind.
            (void)platform::DosDelete(path);
        } else if ((file.attributes & KeptAttributes) != 0) {
            (void)platform::DosSetFileAttributes(path, file.attributes & KeptAttributes);
        }
    }
    return code == ExitUnpacked ? code : SayLine(FileFailures[code - ExitDamaged], path, code);
}

void ListFile(const FileHeader& file) {
    DosPath entry;
    EntryPath(file, entry.text);
    SayNumber(file.size, 10);
    SayNumber(file.packedSize, 11);
    Say("  ");
    Say(entry.text);
    Say("\r\n");
}

// The line about an option the program does not know begins with its mark, which is so in its
// image as well.
constexpr const char* UnknownOption = "setup86 archive: unknown option ";
constexpr bool StartsWithMark(const char* text) {
    for (const char* mark = ProgramMark; *mark != 0; ++mark, ++text) {
        if (*text != *mark) {
            return false;
        }
    }
    return true;
}
static_assert(StartsWithMark(UnknownOption));

// The option of the command tail; false for one the program does not know. word is left at the
// tail's first word.
bool ReadOption(const char*& word, Mode* mode) {
    while (*word == ' ' || *word == '\t') {
        ++word;
    }
    const char* tail = word;
    *mode = Mode::Unpack;
    if (*tail == 0) {
        return true;
    }
    if (tail[0] != '/' && tail[0] != '-') {
        return false;
    }
    const char letter = static_cast<char>(tail[1] & ~0x20);
    if (letter == 'L') {
        *mode = Mode::List;
    } else if (letter == 'T') {
        *mode = Mode::Test;
    } else {
        return false;
    }
    for (tail += 2; *tail != 0; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r') {
            return false;
        }
    }
    return true;
}

// Reads the program's MZ header and its image up to the payload.
bool SkipProgramImage() {
    uint8_t header[6];
    if (!ReadWhole(header, sizeof header)) {
        return false;
    }
    const uint32_t offset = PayloadOffset(header);
    if (offset < sizeof header) {
        return false;
    }
    uint32_t left = offset - sizeof header;
    while (left != 0) {
        const uint16_t piece =
            left < InputBufferSize ? static_cast<uint16_t>(left) : InputBufferSize;
        if (!ReadWhole(state.decoder.input, piece)) {
            return false;
        }
        left -= piece;
    }
    return true;
}

}  // namespace

uint8_t RunArchiveProgram(const char* path, const char* commandTail) {
    Mode mode;
    if (!ReadOption(commandTail, &mode)) {
        // The word it does not know, then what it does know.
        char word[16] = {};
        for (int i = 0; i < 15 && commandTail[i] > ' '; ++i) {
            word[i] = commandTail[i];
        }
        Say(UnknownOption);
        Say(word);
        Say(". Alone it unpacks its files here; /L lists them, /T tests them.\r\n");
        return ExitBadOption;
    }
    MakeCrc32Table(state.crcTable);
    state.readFailed = false;
    state.decoder.solid = {};
    if (platform::DosOpen(path, platform::OpenRead, &state.archiveHandle) != platform::DosOk) {
        return SayLine(Counted(Texts.CannotOpen), path, ExitCannotRead);
    }
    ArchiveHeader header;
    // False once the archive turns out damaged; one whose reading fails is called damaged too,
    // with the code of a failed read.
    bool intact =
        SkipProgramImage() && ReadWhole(&header, sizeof header) && ValidArchiveHeader(header);
    const LzmaProperties properties{header.literalContextBits, header.literalPositionBits,
                                    header.positionBits, header.dictionarySize};
    uint8_t code = ExitUnpacked;
    uint32_t total = 0;
    uint16_t totalHigh = 0;  // the total's multiples of 4 GB
    for (uint16_t i = 0; intact && code == ExitUnpacked && i < header.fileCount; ++i) {
        FileHeader file;
        intact = ReadWhole(&file, sizeof file) && ValidFileHeader(file, header.version);
        if (!intact) {
            break;
        }
        if (mode == Mode::List) {
            ListFile(file);
            total += file.size;
            totalHigh = static_cast<uint16_t>(totalHigh + (total < file.size ? 1 : 0));
            intact = SkipPacked(file);
        } else {
            code = UnpackFile(properties, file, mode);
        }
    }
    if (!intact) {
        code = SayLine(Counted(Texts.DamagedArchive), path,
                       state.readFailed ? ExitCannotRead : ExitDamaged);
    }
    (void)platform::DosClose(state.archiveHandle);
    if (code == ExitUnpacked && mode == Mode::List) {
        SayNumber(total, 10, totalHigh);
        Say(" bytes in ");
        SayNumber(header.fileCount, 0);
        Say(" files\r\n");
    } else if (code == ExitUnpacked && mode == Mode::Test) {
        Say("No errors\r\n");
    }
    return code;
}

}  // namespace archive
