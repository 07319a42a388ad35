#include "archive/archive_program.h"

#include "archive/archive_format.h"
#include "archive/archive_texts.h"
#include "archive/byte_filters.h"
#include "archive/crc32.h"
#include "archive/lzma_decoder.h"
#include "platform/dos_files.h"
#include "platform/standard_io.h"
#include "util/dos_call.h"

namespace archive {

namespace {

enum class Mode : uint8_t { Unpack, List, Test };

// What the decoder writes: into a file (handle not 0) or nowhere, with its CRC-32 either way.
struct FileOutput {
    uint16_t handle;
    uint32_t crc;
};

// The entries read so far, of every version.
struct Entries {
    Mode mode;
    uint8_t version;
    uint16_t fileCount;
    uint16_t count;   // begun
    FileHeader file;  // the entry begun, or the next one's bytes as they come from the stream
    uint16_t got;
    uint32_t left;  // the bytes still to come of the file begun (its packed bytes when listed)
    // ExitUnpacked while they go on; a file's failure once its line is said; ArchiveDamaged.
    uint8_t code;
};

// Marks the entries as no intact archive, which is said once at the end with its path.
constexpr uint8_t ArchiveDamaged = 0xFF;

struct ArchiveProgramState {
    Decoder decoder;
    Crc32Table crcTable;
    uint16_t archiveHandle;
    bool readFailed;
    FileOutput output;
    DosPath path;         // of the file begun
    const char* written;  // where its bytes go: its path, CopyPlace or nowhere
    DosPath source;       // where the copies of the last file with bytes take theirs from
    bool copyMade;
    Entries entries;
    FilterState filter;
    uint8_t piece[512];
    uint32_t total;  // the listing's, and its multiples of 4 GB
    uint16_t totalHigh;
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

// The file begun takes the bytes: ExitUnpacked, or why it could not.
uint8_t WriteOutput(const uint8_t* bytes, uint16_t count) {
    FileOutput& output = state.output;
    output.crc = UpdateCrc32(state.crcTable, output.crc, bytes, count);
    if (output.handle == 0) {
        return ExitUnpacked;
    }
    uint16_t done = 0;
    if (platform::DosWrite(output.handle, bytes, count, &done) != platform::DosOk) {
        return ExitCannotCreate;
    }
    return done < count ? ExitDiskFull : ExitUnpacked;
}

bool Drop(void* /*context*/, const uint8_t* /*bytes*/, uint16_t /*count*/) {
    return true;
}

bool TakeBytes(void* context, const uint8_t* bytes, uint16_t count);

constexpr ByteSource FromArchive{ReadArchive, nullptr};
constexpr ByteSink Nowhere{Drop, nullptr};
constexpr ByteSink IntoEntries{TakeBytes, nullptr};

// Reads past count bytes of the archive; false when it ends before.
bool PassBy(uint32_t count) {
    return DecodeFile(state.decoder, {}, MethodStored, count, count, FromArchive, Nowhere) ==
           DecodeResult::Done;
}

// The entry's path below the current directory: DIR\NAME or NAME.
void EntryPath(const FileHeader& file, char* path) {
    uint8_t length = 0;
    for (uint8_t i = 0; file.directory[i] != 0; ++i) {
        path[length++] = file.directory[i];
    }
    if (length != 0) {
        path[length++] = '\\';
    }
    for (uint8_t i = 0; file.name[i] != 0; ++i) {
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
    for (char* at = path; *at != 0; ++at) {
        if (*at != '\\') {
            continue;
        }
        *at = 0;
        const bool made = IsDirectory(path) || platform::DosMakeDirectory(path) == platform::DosOk;
        *at = '\\';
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

// Starts a file whose header has been read and whose path is made: its line, and when
// unpacking its directories and its file. A kept file with copies after it is written to
// CopyPlace for them. Returns ExitUnpacked, or the failure's code once its line is said.
uint8_t BeginFile(Mode mode, bool hasCopies) {
    char* path = state.path.text;
    state.output = {0, 0};
    state.written = path;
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
            state.written = hasCopies ? CopyPlace : nullptr;
        }
        if (state.written != nullptr &&
            platform::DosCreate(state.written, 0, &state.output.handle) != platform::DosOk) {
            return SayLine(Counted(Texts.CannotCreate), path, ExitCannotCreate);
        }
    }
    (void)SayLine(doing, path);
    return ExitUnpacked;
}

// Ends the file begun, with the code of its unpacking: its CRC-32 checked, its time and
// attributes set, and a file that failed deleted with its line said.
uint8_t EndFile(const FileHeader& file, uint8_t code) {
    if (code == ExitUnpacked && state.output.crc != file.crc) {
        code = ExitDamaged;
    }
    // The archive's own read failing comes first: the rest follows from it.
    if (state.readFailed) {
        code = ExitCannotRead;
    }
    if (state.output.handle != 0) {
        (void)platform::DosSetFileTime(state.output.handle, file.time, file.date);
        const bool closed = platform::DosClose(state.output.handle) == platform::DosOk;
        state.output.handle = 0;
        if (code == ExitUnpacked && !closed) {
            code = ExitCannotCreate;
        }
        if (code != ExitUnpacked) {
            // No partial or wrong file stays behind.
            (void)platform::DosDelete(state.written);
        } else if ((file.attributes & KeptAttributes) != 0 && state.written != CopyPlace) {
            // CopyPlace stays free to delete.
            (void)platform::DosSetFileAttributes(state.written, file.attributes & KeptAttributes);
        }
    }
    return code == ExitUnpacked ? code
                                : SayLine(FileFailures[code - ExitDamaged], state.path.text, code);
}

// Ends the entry begun with the code of its unpacking (a listed one has nothing to end); false
// when the entries stop there.
bool EndEntry(uint8_t code = ExitUnpacked) {
    Entries& entries = state.entries;
    if (entries.mode != Mode::List) {
        entries.code = EndFile(entries.file, code);
    }
    return entries.code == ExitUnpacked;
}

bool Refuse() {
    state.entries.code = ArchiveDamaged;
    return false;
}

// What comes between a listed file's sizes and its path.
constexpr uint8_t ListedPathText[] = "\x02  ";

void ListFile(const FileHeader& file) {
    SayNumber(file.size, 10);
    // A file of one stream has no packed bytes of its own.
    if (state.entries.version < 3) {
        SayNumber(file.packedSize, 11);
    }
    (void)SayLine(ListedPathText, state.path.text);
    state.total += file.size;
    state.totalHigh = static_cast<uint16_t>(state.totalHigh + (state.total < file.size ? 1 : 0));
}

// A copy takes the bytes of the file with bytes before it: from that file, or from CopyPlace
// where it was kept. Testing, or kept itself, it has nothing to check.
uint8_t MakeCopy(const FileHeader& file) {
    state.output.crc = file.crc;
    if (state.output.handle == 0) {
        return ExitUnpacked;
    }
    state.output.crc = 0;
    uint16_t handle = 0;
    if (platform::DosOpen(state.source.text, platform::OpenRead, &handle) != platform::DosOk) {
        return ExitDamaged;
    }
    uint8_t code = ExitUnpacked;
    for (uint16_t got = 1; got != 0 && code == ExitUnpacked;) {
        code = platform::DosRead(handle, state.piece, sizeof state.piece, &got) != platform::DosOk
                   ? uint8_t{ExitCannotRead}
                   : WriteOutput(state.piece, got);
    }
    (void)platform::DosClose(handle);
    return code;
}

void DropCopyPlace() {
    if (state.copyMade) {
        (void)platform::DosDelete(CopyPlace);
        state.copyMade = false;
    }
}

// An entry whose header has come, read from an archive of version 1 or 2 or from the stream of
// a later one: the file begun (or listed), and a copy made. Its bytes, if any, follow; false
// when the entries stop here.
bool StartEntry() {
    Entries& entries = state.entries;
    const FileHeader& file = entries.file;
    ++entries.count;
    const uint8_t version = entries.version;
    const uint32_t flags = version >= 3 ? file.packedSize : 0;
    const uint8_t filter = static_cast<uint8_t>(flags & EntryFilterMask);
    const bool copy = (flags & EntryIsCopy) != 0;
    if (!ValidFileHeader(file, version) || (version >= 3 && file.method != MethodSolid) ||
        filter >= FilterCount) {
        return Refuse();
    }
    state.filter = {filter, 0, 0, 0};
    entries.left = copy ? 0 : file.size;
    EntryPath(file, state.path.text);
    if (entries.mode == Mode::List) {
        ListFile(file);
        // A listed file of an archive before version 3 has its packed bytes passed by.
        if (version < 3) {
            entries.left = file.packedSize;
        }
        return true;
    }
    if (!copy) {
        DropCopyPlace();
    }
    entries.code = BeginFile(entries.mode, (flags & EntryHasCopies) != 0);
    if (entries.code != ExitUnpacked) {
        return false;
    }
    if (copy) {
        return EndEntry(MakeCopy(file));
    }
    state.copyMade = state.copyMade || state.written == CopyPlace;
    const char* from = state.written != nullptr ? state.written : "";
    for (char* to = state.source.text; (*to++ = *from++) != 0;) {
    }
    return entries.left != 0 || EndEntry();
}

// The file begun takes count of its bytes. Those of a file with a filter go through the piece
// buffer, where it is undone: the window they come from is the dictionary of the bytes after
// them.
uint8_t WriteBytes(const uint8_t* bytes, uint16_t count) {
    uint8_t code = ExitUnpacked;
    while (count != 0 && code == ExitUnpacked) {
        uint16_t piece = count;
        const uint8_t* from = bytes;
        if (state.filter.filter != FilterNone) {
            piece = count < sizeof state.piece ? count : sizeof state.piece;
            __builtin_memcpy(state.piece, bytes, piece);
            Unfilter(state.filter, state.piece, piece);
            from = state.piece;
        }
        code = WriteOutput(from, piece);
        bytes += piece;
        count = static_cast<uint16_t>(count - piece);
    }
    return code;
}

// Where the decoder's bytes go: the file begun takes its bytes, and in a stream of version 3
// the entry after it comes next. False stops the decoding, with the entries' code set.
bool TakeBytes(void* /*context*/, const uint8_t* bytes, uint16_t count) {
    Entries& entries = state.entries;
    while (count != 0) {
        if (entries.left != 0) {
            const uint16_t piece =
                entries.left < count ? static_cast<uint16_t>(entries.left) : count;
            entries.left -= piece;
            const uint8_t code = WriteBytes(bytes, piece);
            if (code != ExitUnpacked) {
                return EndEntry(code);
            }
            bytes += piece;
            count = static_cast<uint16_t>(count - piece);
            if (entries.left == 0 && !EndEntry()) {
                return false;
            }
            continue;
        }
        if (entries.count == entries.fileCount) {
            return Refuse();
        }
        reinterpret_cast<uint8_t*>(&entries.file)[entries.got++] = *bytes++;
        --count;
        if (entries.got == sizeof entries.file) {
            entries.got = 0;
            if (!StartEntry()) {
                return false;
            }
        }
    }
    return true;
}

// Decodes packed bytes into TakeBytes: one file's of an archive of version 1 or 2, or the whole
// stream of a later one.
void DecodeEntries(const LzmaProperties& properties, uint8_t method, uint32_t packedSize,
                   uint32_t size) {
    Entries& entries = state.entries;
    const DecodeResult result =
        DecodeFile(state.decoder, properties, method, packedSize, size, FromArchive, IntoEntries);
    if (result == DecodeResult::SinkFailed) {
        return;
    }
    if (entries.left != 0) {
        // The packed bytes end inside a file: its line names it (a listed one has none).
        (void)EndEntry(ExitDamaged);
    }
    if (entries.code == ExitUnpacked &&
        (result != DecodeResult::Done || entries.left != 0 || entries.got != 0)) {
        entries.code = ArchiveDamaged;
    }
}

// Unpacks, lists or tests every entry of an archive of its version.
void TakeEntries(const ArchiveHeader& header) {
    const LzmaProperties properties{header.literalContextBits, header.literalPositionBits,
                                    header.positionBits, header.dictionarySize};
    Entries& entries = state.entries;
    if (header.version >= 3) {
        StreamHeader sizes;
        if (ReadWhole(&sizes, sizeof sizes)) {
            DecodeEntries(properties, MethodSolid, sizes.packedSize, sizes.size);
        } else {
            (void)Refuse();
        }
    } else {
        // Each file's header, then its packed bytes; a listed file's are passed by. An archive
        // that ends before its last header is refused below.
        while (entries.code == ExitUnpacked && entries.count != header.fileCount &&
               ReadWhole(&entries.file, sizeof entries.file)) {
            if (StartEntry()) {
                const FileHeader& file = entries.file;
                const bool listed = entries.mode == Mode::List;
                DecodeEntries(properties, listed ? uint8_t{MethodStored} : file.method,
                              file.packedSize, listed ? file.packedSize : file.size);
            }
        }
    }
    if (entries.code == ExitUnpacked && entries.count != header.fileCount) {
        (void)Refuse();
    }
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
    return offset >= sizeof header && PassBy(offset - sizeof header);
}

}  // namespace

uint8_t RunArchiveProgram(const char* path, const char* commandTail) {
    Mode mode;
    if (!ReadOption(commandTail, &mode)) {
        // The word it does not know, then what it does know.
        const char* end = commandTail;
        while (end != commandTail + 15 && *end > ' ') {
            ++end;
        }
        Say(UnknownOption);
        SayBytes(commandTail, static_cast<uint16_t>(end - commandTail));
        Say(". Alone it unpacks its files here; /L lists them, /T tests them.\r\n");
        return ExitBadOption;
    }
    MakeCrc32Table(state.crcTable);
    state.readFailed = false;
    state.decoder.solid = {};
    if (platform::DosOpen(path, platform::OpenRead, &state.archiveHandle) != platform::DosOk) {
        return SayLine(Counted(Texts.CannotOpen), path, ExitCannotRead);
    }
    state.total = 0;
    state.totalHigh = 0;
    state.entries = {};
    Entries& entries = state.entries;
    entries.mode = mode;
    ArchiveHeader header;
    if (SkipProgramImage() && ReadWhole(&header, sizeof header) && ValidArchiveHeader(header)) {
        entries.version = header.version;
        entries.fileCount = header.fileCount;
        TakeEntries(header);
    } else {
        entries.code = ArchiveDamaged;
    }
    DropCopyPlace();
    uint8_t code = entries.code;
    // One whose reading fails is called damaged too, with the code of a failed read.
    if (code == ArchiveDamaged) {
        code = SayLine(Counted(Texts.DamagedArchive), path,
                       state.readFailed ? ExitCannotRead : ExitDamaged);
    }
    (void)platform::DosClose(state.archiveHandle);
    if (code == ExitUnpacked && mode == Mode::List) {
        SayNumber(state.total, 10, state.totalHigh);
        Say(" bytes in ");
        SayNumber(entries.fileCount, 0);
        Say(" files\r\n");
    } else if (code == ExitUnpacked && mode == Mode::Test) {
        Say("No errors\r\n");
    }
    return code;
}

}  // namespace archive
