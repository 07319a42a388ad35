// The archive decoder against liblzma's encoder, its behaviour on damaged streams, the checks of
// file headers, and the archive program run through the simulated DOS.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive/crc32.h"
#include "archive/lzma_decoder.h"
#include "pack/archive_packer.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "product/product_texts.h"
#include "run/archive_program_kind.h"
#include "sim_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds text that packs well, from a few words in random order. The seed is fixed and mt19937
// gives the same numbers everywhere, so each run packs the same bytes. A shorter text is the
// beginning of a longer one, which the solid tests use to make repeats.
Bytes TextBytes(size_t size) {
    const std::string words[] = {
        "the ",       "installer ", "copies ",      "files ",
        "from ",      "a ",         "diskette\r\n", "DEVICE=C:\\DOS\\HIMEM.SYS\r\n",
        "0123456789 "};
    std::mt19937 random(7);
    Bytes out;
    while (out.size() < size) {
        const std::string& word = words[random() % std::size(words)];
        out.insert(out.end(), word.begin(), word.end());
    }
    // The loop stops only after the word that passes the size, so the last one is cut.
    out.resize(size);
    return out;
}

// Bytes that do not pack, the same ones for the same seed.
Bytes RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& byte : out) {
        byte = static_cast<unsigned char>(random());
    }
    return out;
}

// Unpacks one packed file with a decoder of its own, so nothing carries over between calls. The
// damage tests come through here as well: a decoder that finds damage must still read up to the
// end of the packed bytes.
DecodedInMemory Decode(const Bytes& packed, uint32_t size,
                       const archive::LzmaProperties& properties,
                       uint8_t method = archive::MethodLzma) {
    auto decoder = std::make_unique<archive::Decoder>();
    DecodedInMemory decoded = DecodeInMemory(*decoder, properties, method, packed, size);
    EXPECT_EQ(decoded.read, packed.size()) << "the decoder reads the whole packed file";
    return decoded;
}

// The numbers are lc 3, lp 0 and pb 2, in the order the cases below name them, then the dictionary
// size.
constexpr archive::LzmaProperties Usual{3, 0, 2, archive::MaxDictionarySize};

TEST(LzmaDecoderTest, UnpacksWhatLiblzmaPackedWithEveryKindOfContent) {
    struct Case {
        const char* what;
        Bytes bytes;
        archive::LzmaProperties properties;
    };
    Bytes runs(100000, 'A');
    // Breaks the run of A every 997 bytes with a changing byte: 0 at the start, then 997 mod 256 =
    // 229. The packer gets long matches with single bytes between them.
    for (size_t i = 0; i < runs.size(); i += 997) {
        runs[i] = static_cast<unsigned char>(i);
    }
    // Repeats further back than the window, and matches that cross its wrap.
    Bytes farRepeats = RandomBytes(20000, 3);
    for (int i = 0; i < 3; ++i) {
        // Copied out first, because a vector must not be given a range of itself to insert. After
        // three turns the same 20000 bytes stand there four times, 80000 in all, each repeat 20000
        // bytes behind the one before.
        const Bytes copy(farRepeats.begin(), farRepeats.begin() + 20000);
        farRepeats.insert(farRepeats.end(), copy.begin(), copy.end());
    }
    const Case cases[] = {
        {"one byte", {'x'}, Usual},
        {"text", TextBytes(70000), Usual},
        {"long runs", runs, Usual},
        {"random bytes", RandomBytes(40000, 1), Usual},
        {"repeats across the window", farRepeats, Usual},
        {"text, lc 0 lp 2 pb 0", TextBytes(30000), {0, 2, 0, archive::MaxDictionarySize}},
        {"text, lc 1 lp 2 pb 4", TextBytes(30000), {1, 2, 4, archive::MaxDictionarySize}},
        {"text, a 4 KB dictionary", TextBytes(30000), {3, 0, 2, 4096}},
    };
    for (const Case& c : cases) {
        const Bytes packed = CompressLzma(c.bytes, c.properties);
        const DecodedInMemory decoded =
            Decode(packed, static_cast<uint32_t>(c.bytes.size()), c.properties);
        EXPECT_EQ(decoded.result, archive::DecodeResult::Done) << c.what;
        EXPECT_TRUE(decoded.bytes == c.bytes) << c.what;
    }
}

TEST(LzmaDecoderTest, DamagedStreamsEndAsDamagedOrDifferentNeverBeyondTheirSize) {
    const Bytes original = TextBytes(3000);
    const Bytes packed = CompressLzma(original, Usual);
    int caught = 0;
    // Flips one bit in each packed byte in turn, every time in a fresh copy, so each position is
    // tried alone.
    for (size_t at = 0; at < packed.size(); ++at) {
        Bytes damaged = packed;
        damaged[at] ^= 0x10;
        const DecodedInMemory decoded = Decode(damaged, 3000, Usual);
        // The rule that matters most for damaged input: whatever the stream says, no more bytes
        // come out than the size asked for.
        ASSERT_LE(decoded.bytes.size(), 3000u) << "byte " << at;
        // The bare stream carries no checksum, so a flip may decode to the end and give other
        // bytes. Both outcomes count as caught.
        if (decoded.result == archive::DecodeResult::Damaged || decoded.bytes != original) {
            ++caught;
        }
    }
    // A flip in the last bytes of the range coder's flush may change nothing.
    EXPECT_GE(caught, static_cast<int>(packed.size()) - 4);
    const Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    EXPECT_EQ(Decode(cut, 3000, Usual).result, archive::DecodeResult::Damaged);
    // The stream holds 3000 bytes, so asking for one more must end as damage and not with a
    // made-up byte.
    EXPECT_EQ(Decode(packed, 3001, Usual).result, archive::DecodeResult::Damaged);
    // A method number the decoder does not take ends as damage too, even with a stream that is
    // whole.
    EXPECT_EQ(Decode(packed, 3000, Usual, 7).result, archive::DecodeResult::Damaged);
}

// The pieces of one solid stream, decoded in order by one decoder as the archive program does.
std::vector<DecodedInMemory> DecodeSolid(const std::vector<Bytes>& pieces,
                                         const std::vector<uint32_t>& sizes) {
    // Made once, outside the loop, because each piece goes on from the window and the state that
    // the pieces before it left. A new decoder for each piece would fail from the second one on.
    auto decoder = std::make_unique<archive::Decoder>();
    std::vector<DecodedInMemory> decoded;
    for (size_t i = 0; i < pieces.size(); ++i) {
        decoded.push_back(
            DecodeInMemory(*decoder, Usual, archive::MethodSolid, pieces[i], sizes[i]));
        // Checked for each piece, also for those that come after a damaged one.
        EXPECT_EQ(decoded.back().read, pieces[i].size()) << "piece " << i;
    }
    return decoded;
}

TEST(LzmaDecoderTest, SolidPiecesGoOnFromTheFilesBeforeThem) {
    // The second file repeats the first, the third is random (liblzma copies it in a chunk of
    // its own, after which the model starts afresh), the fourth repeats across the window.
    const Bytes first = TextBytes(20000);
    const Bytes random = RandomBytes(3000, 9);
    // Begins with the same 20000 bytes as the first file, and the random bytes added below repeat
    // the third file from 50000 bytes back.
    Bytes last = TextBytes(50000);
    last.insert(last.end(), random.begin(), random.end());
    const std::vector<Bytes> files = {first, first, random, last, {'x'}};
    std::vector<const Bytes*> members;
    std::vector<uint32_t> sizes;
    // By reference, since the addresses are kept: pointers to a copy made in the loop would dangle
    // after each turn. The files vector has to outlive the packing.
    for (const Bytes& file : files) {
        members.push_back(&file);
        sizes.push_back(static_cast<uint32_t>(file.size()));
    }
    const std::vector<Bytes> pieces = CompressSolid(members, Usual);
    // One piece for each file, in the same order. Must hold before the pieces are indexed below.
    ASSERT_EQ(pieces.size(), files.size());
    EXPECT_LT(pieces[1].size(), 100u) << "the repeat is a few matches into the window";
    const std::vector<DecodedInMemory> decoded = DecodeSolid(pieces, sizes);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(decoded[i].result, archive::DecodeResult::Done) << "file " << i;
        EXPECT_TRUE(decoded[i].bytes == files[i]) << "file " << i;
    }
    // Without the pieces before it a piece does not decode: it has no dictionary to begin.
    EXPECT_EQ(DecodeSolid({pieces[1]}, {sizes[1]})[0].result, archive::DecodeResult::Damaged);
    // A flip in the first piece: it or the one after it is found damaged or different, never
    // longer than its size.
    int caught = 0;
    for (size_t at = 0; at < pieces[0].size(); at += 7) {
        // Only the first two pieces are needed: damage in the first shows there or in the second,
        // which repeats it.
        std::vector<Bytes> damaged(pieces.begin(), pieces.begin() + 2);
        damaged[0][at] ^= 0x04;
        const std::vector<DecodedInMemory> both = DecodeSolid(damaged, {sizes[0], sizes[1]});
        ASSERT_LE(both[0].bytes.size(), sizes[0]);
        ASSERT_LE(both[1].bytes.size(), sizes[1]);
        // The whole condition is one truth value, so a flip adds 1 however many of its four parts
        // hold.
        caught += both[0].result != archive::DecodeResult::Done || both[0].bytes != first ||
                  both[1].result != archive::DecodeResult::Done || both[1].bytes != first;
    }
    // The loop makes a flip at 0, 7, 14 and so on. With 70 packed bytes that is 10 flips, of which
    // 9 must be caught; with 71 it is 11, and 9 are still enough.
    EXPECT_GE(caught, static_cast<int>(pieces[0].size() / 7) - 1);
    // A piece cut short, or one whose size is wrong.
    const Bytes cut(pieces[0].begin(), pieces[0].end() - 3);
    EXPECT_EQ(DecodeSolid({cut}, {sizes[0]})[0].result, archive::DecodeResult::Damaged);
    // The size has to match the stream exactly. One byte too many is damage, and so is one too
    // few, although all the bytes asked for could be decoded.
    EXPECT_EQ(DecodeSolid({pieces[0]}, {sizes[0] + 1})[0].result, archive::DecodeResult::Damaged);
    EXPECT_EQ(DecodeSolid({pieces[0]}, {sizes[0] - 1})[0].result, archive::DecodeResult::Damaged);
}

TEST(Crc32Test, MatchesTheKnownCheckValue) {
    archive::Crc32Table table;
    // The table has to be filled before the first use; UpdateCrc32 only reads it.
    archive::MakeCrc32Table(table);
    const char text[] = "123456789";
    // This is the published check value of the usual CRC-32 for these nine digits, with 0 as the
    // start.
    EXPECT_EQ(archive::UpdateCrc32(table, 0, reinterpret_cast<const uint8_t*>(text), 9),
              0xCBF43926u);
    // The result for the first four bytes is passed in as the start for the other five. A caller
    // can thus work through a file in blocks and needs no step of its own at the end.
    const uint32_t first =
        archive::UpdateCrc32(table, 0, reinterpret_cast<const uint8_t*>(text), 4);
    EXPECT_EQ(archive::UpdateCrc32(table, first, reinterpret_cast<const uint8_t*>(text) + 4, 5),
              0xCBF43926u);
    // Past the bytes taken one at a time, several turns of the bytes taken in groups.
    const char thrice[] = "123456789123456789123456789";
    EXPECT_EQ(archive::UpdateCrc32(table, 0, reinterpret_cast<const uint8_t*>(thrice), 27),
              0x4DDF6E59u);
}

TEST(ArchiveFormatTest, FileHeadersNameOnlyFilesBelowTheCurrentDirectory) {
    struct Case {
        const char* name;
        const char* directory;
        bool valid;
    };
    // The refused names fall into groups: longer than 8.3, empty, a way up or to a root or drive,
    // an empty directory part, characters DOS does not take, and device names. A device counts in
    // small letters, with an extension and as any part of the directory. CONX and COM0 only look
    // like devices and pass.
    const Case cases[] = {
        {"README.TXT", "", true},
        {"A", "DOC\\API", true},
        {"FILE12345.TXT", "", false},
        {"A.TEXT", "", false},
        {"", "", false},
        {"..", "", false},
        {"A.TXT", "..", false},
        {"A.TXT", "DOC\\..\\..", false},
        {"A.TXT", "\\DOS", false},
        {"A.TXT", "DOC\\", false},
        {"A.TXT", "C:", false},
        {"A.TXT", "DOC\\\\API", false},
        {"A*.TXT", "", false},
        {"A.TXT", "D O", false},
        {"A.B.C", "", false},
        {"A.", "", false},
        {"CON", "", false},
        {"CLOCK$", "", false},
        {"nul.txt", "", false},
        {"A.TXT", "NUL", false},
        {"A.TXT", "DOC\\LPT1.X", false},
        {"CONX", "DOC\\COM0", true},
    };
    for (const Case& c : cases) {
        // All zero to begin with, so both texts are terminated and both sizes agree; only the name
        // and directory decide the outcome.
        archive::FileHeader header{};
        std::strcpy(header.name, c.name);
        std::strcpy(header.directory, c.directory);
        header.method = archive::MethodLzma;
        EXPECT_EQ(archive::ValidFileHeader(header), c.valid) << c.name << " in " << c.directory;
    }
    archive::FileHeader unterminated{};
    // Fills the field to its last byte, leaving no terminator. The check has to refuse it and not
    // read on into the next field.
    std::memset(unterminated.name, 'A', sizeof unterminated.name);
    EXPECT_FALSE(archive::ValidFileHeader(unterminated));
    archive::FileHeader stored{};
    std::strcpy(stored.name, "A");
    stored.size = 5;
    // The method is left at 0, where the bytes lie in the archive as they are. The two sizes must
    // then be equal, and 5 against 4 is refused.
    stored.packedSize = 4;
    EXPECT_FALSE(archive::ValidFileHeader(stored));
    archive::FileHeader solid{};
    std::strcpy(solid.name, "A");
    solid.method = archive::MethodSolid;
    EXPECT_TRUE(archive::ValidFileHeader(solid, 2));
    EXPECT_FALSE(archive::ValidFileHeader(solid, 1)) << "version 1 archives hold no solid file";
}

// The archive program on the simulated PC: archives packed from a host folder behind a small
// stand-in for the DOS program, run from C:\ into C:\OUT.
class ArchiveProgramTest : public SimFixture {
  protected:
    // Sets up the drive, the program kind and the input folder, then packs the archive and puts it
    // on C: as P.EXE. The drive has to be mapped before the DOS calls, and the current directory
    // becomes C:\OUT because the program unpacks to where it stands. All of this runs again for
    // every test.
    ArchiveProgramTest() {
        pc.disks.MapDrive('C', Dir("c"));
        pc.programKinds.push_back(ArchiveProgramKind());
        EXPECT_EQ(platform::DosMakeDirectory("C:\\OUT"), 0);
        EXPECT_EQ(platform::DosChangeDirectory("C:\\OUT"), 0);
        // The temporary vector lives to the end of the statement, so its pointer holds while the
        // string copies the bytes.
        WriteFile(Dir("in") / "README.TXT",
                  std::string(reinterpret_cast<const char*>(TextBytes(5000).data()), 5000));
        WriteFile(Dir("in") / "DOC" / "API" / "CALLS.TXT", "calls\r\n");
        // Random bytes do not pack, so this file is stored as it is. Its 70000 bytes are also more
        // than a 16-bit count can hold.
        WriteFile(Dir("in") / "DATA.BIN",
                  std::string(reinterpret_cast<const char*>(RandomBytes(70000, 5).data()), 70000));
        // 400 days back, so that a file left with the time of its unpacking could not pass for one
        // whose time was restored.
        std::filesystem::last_write_time(
            root / "in" / "README.TXT",
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
        // Without the owner's right to write, the file is packed as read-only.
        std::filesystem::permissions(root / "in" / "DOC" / "API" / "CALLS.TXT",
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // A small MZ image with the program's mark stands for the DOS program.
        Bytes stub(StubSize, 0);
        stub[0] = 'M';
        stub[1] = 'Z';
        // In an MZ header the word at 2 is the number of bytes in the last page and the word at 4
        // the number of pages. One page with 64 bytes makes an image of 64, so the archive starts
        // right behind it.
        stub[2] = StubSize;
        stub[4] = 1;
        std::memcpy(stub.data() + 32, archive::ProgramMark, sizeof archive::ProgramMark);
        uint64_t size = 0;
        archiveBytes = PackFolder(root / "in", stub, &size, 0, Version);
        // README.TXT, CALLS.TXT and DATA.BIN together: the 75007 bytes that the listing shows as
        // its total.
        EXPECT_EQ(size, 5000u + 7 + 70000);
        WriteArchive(archiveBytes);
    }

    // Puts the bytes in place of P.EXE, so a test can change archiveBytes or a copy of it and run
    // the result.
    void WriteArchive(const Bytes& bytes) {
        WriteFile(root / "c" / "P.EXE", std::string(bytes.begin(), bytes.end()));
    }

    // DosExecute only tells whether the program could be started. The code it ended with is asked
    // for afterwards, and a second run would replace it.
    uint16_t Run(const char* tail = "") {
        EXPECT_EQ(platform::DosExecute("C:\\P.EXE", tail), 0);
        return platform::DosChildReturnCode();
    }

    std::string Output() const { return pc.screen.RowText(1) + "|" + pc.screen.RowText(2); }

    // Goes into one byte of the header above, so it must stay below 256, and the image has to hold
    // the mark from byte 32 on.
    static constexpr uint8_t StubSize = 64;
    // These tests lay out and damage archives of version 2, whose headers lie in the open.
    static constexpr uint8_t Version = 2;
    // The program image followed by the archive. The derived fixtures take the image from its
    // front and then replace the whole with an archive of their own.
    Bytes archiveBytes;
};

TEST_F(ArchiveProgramTest, UnpacksEveryFileWithItsDirectoriesTimeAndReadOnlyAttribute) {
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "README.TXT"), ReadFile(root / "in" / "README.TXT"));
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "DATA.BIN"), ReadFile(root / "in" / "DATA.BIN"));
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "DOC" / "API" / "CALLS.TXT"), "calls\r\n");
    // The time of the packed file less that of the unpacked one, in seconds. Either may be the
    // later one, hence the absolute value below.
    const auto since = [&](const char* name) {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::filesystem::last_write_time(root / "in" / name) -
                   std::filesystem::last_write_time(root / "c" / "OUT" / name))
            .count();
    };
    EXPECT_LE(std::abs(since("README.TXT")), 2) << "DOS keeps times to two seconds";
    uint16_t attributes = 0;
    ASSERT_EQ(platform::DosGetFileAttributes("C:\\OUT\\DOC\\API\\CALLS.TXT", &attributes), 0);
    EXPECT_NE(attributes & platform::AttrReadOnly, 0);
    // The blanks belong to the check: they show that nothing from a longer line is left behind the
    // name.
    EXPECT_EQ(pc.screen.RowText(1).substr(0, 25), "Extracting DATA.BIN      ");
    EXPECT_EQ(pc.screen.RowText(2).substr(0, 25), "Extracting DOC\\API\\CALLS.");
}

TEST_F(ArchiveProgramTest, ListsAndTestsWithoutWriting) {
    EXPECT_EQ(Run("/L"), archive::ExitUnpacked);
    // The option is taken in small letters and after a blank, as COMMAND.COM passes it on.
    EXPECT_EQ(Run(" /t"), archive::ExitUnpacked);
    EXPECT_TRUE(std::filesystem::is_empty(root / "c" / "OUT"));
    // The size and the packed size are equal, since the random bytes are stored as they are.
    EXPECT_EQ(pc.screen.RowText(1).substr(0, 28), "     70000      70000  DATA.");
    EXPECT_EQ(pc.screen.RowText(4).substr(0, 36), "     75007 bytes in 3 files         ");
    // The screen goes on from run to run: the listing took rows 1 to 4 and the three files tested
    // rows 5 to 7.
    EXPECT_EQ(pc.screen.RowText(8).substr(0, 10), "No errors ");
    EXPECT_EQ(Run(" /Q"), archive::ExitBadOption);
    EXPECT_NE(pc.screen.RowText(9).find(": unknown option /Q. Alone it unpacks its files here"),
              std::string::npos)
        << pc.screen.RowText(9);
}

// The listing of sizes near 4 GB: every size unsigned, the total past 4 GB, and an archive that
// ends inside a file's packed bytes called damaged.
TEST_F(ArchiveProgramTest, ListsSizesUpTo4GBAndRefusesATruncatedArchive) {
    // Builds an archive by hand that no real files could reasonably give: the image, the archive
    // header, then two file headers with three packed bytes behind each.
    Bytes bytes(archiveBytes.begin(), archiveBytes.begin() + StubSize);
    archive::ArchiveHeader header{};
    std::memcpy(&header, archiveBytes.data() + StubSize, sizeof header);
    // The header is taken over from the packed archive, which has three files. With the old count
    // the program would look for a third header behind the end.
    header.fileCount = 2;
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&header),
                 reinterpret_cast<uint8_t*>(&header) + sizeof header);
    // 4294967295 and 2147483648, both negative if taken as signed. Their sum, 6442450943, does not
    // fit in 32 bits.
    for (const uint32_t size : {0xFFFFFFFFu, 0x80000000u}) {
        archive::FileHeader file{};
        std::strcpy(file.name, "BIG.DAT");
        file.method = archive::MethodLzma;
        file.size = size;
        file.packedSize = 3;
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&file),
                     reinterpret_cast<uint8_t*>(&file) + sizeof file);
        bytes.insert(bytes.end(), {0, 0, 0});
    }
    WriteArchive(bytes);
    // Listing does not decode, so the three zero bytes do no harm here; they only have to be there
    // to be stepped over.
    EXPECT_EQ(Run("/L"), archive::ExitUnpacked);
    EXPECT_EQ(pc.screen.RowText(1).substr(0, 30), "4294967295          3  BIG.DAT");
    EXPECT_EQ(pc.screen.RowText(3).substr(0, 30), "6442450943 bytes in 2 files   ");
    // Leaves one of the last file's three packed bytes. The headers are whole, so the damage shows
    // only if the listing checks where the packed bytes end.
    WriteArchive(Bytes(bytes.begin(), bytes.end() - 2));
    EXPECT_EQ(Run("/L"), archive::ExitDamaged);
}

// Many files in one folder: a look-up of a name must not list the folder again, which would
// make unpacking them quadratic. The work is counted: the host entries read to list folders
// stay fewer than the files, and past that bound every DOS call fails, which cuts a quadratic
// unpacking short.
TEST_F(ArchiveProgramTest, UnpacksTenThousandFilesIntoOneFolder) {
    constexpr uint64_t Files = 10000;
    std::filesystem::remove_all(root / "in");
    for (uint64_t i = 0; i < Files; ++i) {
        WriteFile(Dir("in") / ("F" + std::to_string(i) + ".TXT"), std::to_string(i));
    }
    uint64_t size = 0;
    // Packs the new files behind the image taken from the front of the fixture's archive.
    WriteArchive(PackFolder(root / "in",
                            Bytes(archiveBytes.begin(), archiveBytes.begin() + StubSize), &size, 0,
                            Version));
    // Set after the files are written and packed, so only the program's own DOS calls come through
    // it. The test for an empty list adds the fault once and not with every later call.
    pc.disks.onOperation = [this](const std::string&, const std::string&) {
        if (pc.disks.HostEntriesRead() >= Files && pc.disks.faults.empty()) {
            pc.disks.faults.push_back({});
        }
    };
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    // A folder listed again for each name would read on the order of 10000 times 10000 entries, so
    // the bound tells the two ways apart without measuring time.
    EXPECT_LT(pc.disks.HostEntriesRead(), Files);
    uint64_t unpacked = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(root / "c" / "OUT")) {
        ++unpacked;
    }
    EXPECT_EQ(unpacked, Files);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "F9999.TXT"), "9999");
}

TEST_F(ArchiveProgramTest, AsksBeforeReplacingAFile) {
    WriteFile(root / "c" / "OUT" / "README.TXT", "mine");
    WriteFile(root / "c" / "OUT" / "DATA.BIN", "mine");
    // The answers go in the order of the files in the archive: n for DATA.BIN, Y for README.TXT.
    // CALLS.TXT is not there yet, so nothing is asked about it.
    pc.Keys("'n' 'Y'");
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "DATA.BIN"), "mine");
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "README.TXT"), ReadFile(root / "in" / "README.TXT"));
    // The key is shown behind the question as it was typed.
    EXPECT_EQ(pc.screen.RowText(1).substr(0, 40), "DATA.BIN exists. Replace it (Y/N)? n    ");
    EXPECT_EQ(pc.screen.RowText(2).substr(0, 20), "Skipping DATA.BIN   ");
}

TEST_F(ArchiveProgramTest, SpeaksAsItsTextsBlockSaysAndTakesItsLanguagesYesAndY) {
    // The stand-in program with the German texts block in it, as build packs it.
    TextBlocks german;
    ASSERT_TRUE(UseReadySet(german, "de"));
    // Larger than the fixture's image, to make room for the texts block. The word at 2 stays 0,
    // which in an MZ header means a full last page, so one page makes 512 bytes.
    Bytes stub(512, 0);
    stub[0] = 'M';
    stub[1] = 'Z';
    stub[4] = 1;
    std::memcpy(stub.data() + 32, archive::ProgramMark, sizeof archive::ProgramMark);
    // Lies behind the mark at byte 32, and must end within the 512 bytes of the image.
    std::memcpy(stub.data() + 64, &german.archive, sizeof german.archive);
    uint64_t size = 0;
    WriteArchive(PackFolder(root / "in", stub, &size, 0, Version));
    WriteFile(root / "c" / "OUT" / "DATA.BIN", "mine");
    WriteFile(root / "c" / "OUT" / "DOC" / "API" / "CALLS.TXT", "mine");
    WriteFile(root / "c" / "OUT" / "README.TXT", "mine");
    // All three files exist, so there are three questions: n keeps DATA.BIN, j is the German yes
    // for CALLS.TXT, and Y is still taken for README.TXT.
    pc.Keys("'n' 'j' 'Y'");
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "DATA.BIN"), "mine");
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "DOC" / "API" / "CALLS.TXT"), "calls\r\n");
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "README.TXT"), ReadFile(root / "in" / "README.TXT"));
    // Looks for the line on every row. The two blanks added to it make sure that the row ends
    // there and does not merely begin with the text.
    const auto shown = [this](const std::string& line) {
        for (int row = 1; row <= 25; ++row) {
            if (pc.screen.RowText(row).rfind(line + "  ", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shown("DATA.BIN existiert. Ersetzen (J/N)? n"));
    EXPECT_TRUE(shown("Überspringe DATA.BIN"));
    EXPECT_TRUE(shown("DOC\\API\\CALLS.TXT existiert. Ersetzen (J/N)? j"));
    EXPECT_TRUE(shown("Entpacke DOC\\API\\CALLS.TXT"));
    EXPECT_TRUE(shown("README.TXT existiert. Ersetzen (J/N)? Y"));
    pc.disks.SetFreeBytes('C', 40000);
    // With the folder empty again no file exists, so the second run asks nothing and needs no
    // keys.
    std::filesystem::remove_all(root / "c" / "OUT");
    ASSERT_EQ(platform::DosMakeDirectory("C:\\OUT"), 0);
    EXPECT_EQ(Run(), archive::ExitDiskFull);
    EXPECT_TRUE(shown("Datenträger voll: DATA.BIN"));
}

TEST_F(ArchiveProgramTest, DamageEndsWithItsCodeAndLeavesNoFileBehind) {
    struct Case {
        const char* what;
        size_t at;  // from the end of the archive; 0 for the signature
        uint8_t code;
    };
    // The archive ends with README.TXT's packed bytes; DATA.BIN is stored.
    const Case cases[] = {
        {"a packed byte of the last file", 200, archive::ExitDamaged},
        {"the signature", 0, archive::ExitDamaged},
    };
    for (const Case& c : cases) {
        Bytes damaged = archiveBytes;
        // Position 0 stands for the first byte behind the image, where the archive's signature
        // starts; any other is counted back from the end.
        damaged[c.at == 0 ? StubSize : damaged.size() - c.at] ^= 0x01;
        WriteArchive(damaged);
        // Emptied before each run, so no file from an earlier case can bring up the question or be
        // taken for a leftover of this one.
        std::filesystem::remove_all(root / "c" / "OUT");
        std::filesystem::create_directories(root / "c" / "OUT");
        EXPECT_EQ(Run(), c.code) << c.what;
        EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "README.TXT")) << c.what;
    }
    WriteArchive(Bytes(archiveBytes.begin(), archiveBytes.end() - 100));
    EXPECT_EQ(Run(), archive::ExitDamaged);
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "README.TXT"));
}

// A header that names a DOS device is damage, in every mode, and nothing is made for it: DOS
// would write the file to the device. The files come in the order DATA.BIN, DOC\API\CALLS.TXT,
// README.TXT.
TEST_F(ArchiveProgramTest, AnEntryNamedLikeADosDeviceIsDamage) {
    // Overwrites the first place where the text occurs in a copy of the archive. Both texts must
    // have the same length, or the bytes behind the field would be changed as well. This works
    // because the headers lie in the open.
    const auto patched = [&](const std::string& from, const std::string& to) {
        Bytes bytes = archiveBytes;
        const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(at, bytes.end()) << from;
        std::copy(to.begin(), to.end(), at);
        return bytes;
    };
    struct Case {
        std::string from, to;
        const char* madeFirst;  // what the entries before it unpacked, "" for nothing
    };
    // The names are given with their length of 9, so the zero bytes count: AUX.BIN is one letter
    // shorter than DATA.BIN and takes a second zero to cover it.
    const Case cases[] = {
        {std::string("DATA.BIN\0", 9), std::string("AUX.BIN\0\0", 9), ""},
        {std::string("DATA.BIN\0", 9), std::string("con\0\0\0\0\0\0", 9), ""},
        {"DOC\\API", "DOC\\NUL", "DATA.BIN"},
        {"DOC\\API", "COM3\\AP", "DATA.BIN"},
    };
    for (const Case& c : cases) {
        for (const char* tail : {"", "/L", "/T"}) {
            WriteArchive(patched(c.from, c.to));
            std::filesystem::remove_all(root / "c" / "OUT");
            std::filesystem::create_directories(root / "c" / "OUT");
            EXPECT_EQ(Run(tail), archive::ExitDamaged) << c.to << " " << tail;
            std::string made;
            for (const auto& entry : std::filesystem::directory_iterator(root / "c" / "OUT")) {
                // Takes in folders as well as files, so a DOC or COM3 made before the header was
                // refused would show up here.
                made += entry.path().filename().string();
            }
            // Only the run without an option unpacks; listing and testing must leave the folder
            // empty in every case.
            EXPECT_EQ(made, *tail == 0 ? c.madeFirst : "") << c.to << " " << tail;
        }
    }
}

TEST_F(ArchiveProgramTest, AFullDiskEndsWithItsCodeAndLeavesNoPartialFile) {
    // Less than the 70000 bytes of DATA.BIN, the first file, so the disk fills up while it is
    // being written.
    pc.disks.SetFreeBytes('C', 40000);
    EXPECT_EQ(Run(), archive::ExitDiskFull);
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "DATA.BIN"));
    EXPECT_EQ(pc.screen.RowText(2).substr(0, 20), "Disk full: DATA.BIN ");
}

TEST_F(ArchiveProgramTest, ReadsArchivesOfTheFirstVersion) {
    // Makes sure that the byte about to be changed is the version. Changing it is enough here,
    // because the archive holds no solid file, which version 1 would refuse.
    ASSERT_EQ(archiveBytes[StubSize + 4], 2);
    archiveBytes[StubSize + 4] = 1;
    WriteArchive(archiveBytes);
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "README.TXT"), ReadFile(root / "in" / "README.TXT"));
}

// Three text files that pack smaller as one solid stream: the second repeats most of the first.
class SolidArchiveTest : public ArchiveProgramTest {
  protected:
    // A.TXT is the text's first 20000 bytes and B.TXT its bytes from 5000 on, so the first 15000
    // of B.TXT repeat the end of A.TXT. The base fixture has already packed its own archive by
    // now; only the image at its front is used again.
    SolidArchiveTest() {
        const Bytes text = TextBytes(30000);
        WriteFile(Dir("solid") / "A.TXT", std::string(text.begin(), text.begin() + 20000));
        WriteFile(Dir("solid") / "B.TXT", std::string(text.begin() + 5000, text.end()));
        WriteFile(Dir("solid") / "C.TXT", "calls, calls, calls\r\n");
        uint64_t size = 0;
        const Bytes stub(archiveBytes.begin(), archiveBytes.begin() + StubSize);
        archiveBytes = PackFolder(root / "solid", stub, &size, 0, Version);
        WriteArchive(archiveBytes);
    }

    // Where file n's packed bytes start, and how many there are.
    std::pair<size_t, size_t> Packed(int n) const {
        size_t at = StubSize + sizeof(archive::ArchiveHeader);
        for (int i = 0;; ++i) {
            archive::FileHeader file;
            // Copied out because a header lies wherever the bytes before it end, aligned or not.
            std::memcpy(&file, archiveBytes.data() + at, sizeof file);
            at += sizeof file;
            if (i == n) {
                EXPECT_EQ(file.method, archive::MethodSolid) << file.name;
                return {at, static_cast<size_t>(file.packedSize)};
            }
            at += file.packedSize;
        }
    }
};

TEST_F(SolidArchiveTest, UnpacksListsAndTestsAsOneStream) {
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        EXPECT_EQ(ReadFile(root / "c" / "OUT" / name), ReadFile(root / "solid" / name)) << name;
    }
    // B.TXT has 25000 bytes. Packed on its own it could not profit from the 15000 it shares with
    // A.TXT.
    EXPECT_LT(Packed(1).second, 3000u) << "B.TXT goes on from A.TXT's window";
    EXPECT_EQ(Run("/T"), archive::ExitUnpacked);
    EXPECT_EQ(pc.screen.RowText(7).substr(0, 10), "No errors ");
    EXPECT_EQ(Run("/L"), archive::ExitUnpacked);
    // 20000 + 25000 + 21 bytes. The unpacking took rows 1 to 3, the test rows 4 to 7 and the
    // listed files rows 8 to 10.
    EXPECT_EQ(pc.screen.RowText(11).substr(0, 28), "     45021 bytes in 3 files ");
}

TEST_F(SolidArchiveTest, AKeptFileIsStillDecodedForTheFilesAfterIt) {
    WriteFile(root / "c" / "OUT" / "A.TXT", "mine");
    pc.Keys("'n'");
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "A.TXT"), "mine");
    // B.TXT takes most of its bytes from A.TXT's window. It comes out right only if the program
    // decodes A.TXT without writing it.
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "B.TXT"), ReadFile(root / "solid" / "B.TXT"));
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "C.TXT"), ReadFile(root / "solid" / "C.TXT"));
}

TEST_F(SolidArchiveTest, DamageNamesItsFileKeepsTheOnesBeforeAndLeavesNoPartialFile) {
    const auto [at, count] = Packed(1);
    // A flip in the middle of B.TXT's packed bytes; A.TXT before it is untouched.
    archiveBytes[at + count / 2] ^= 0x20;
    WriteArchive(archiveBytes);
    EXPECT_EQ(Run(), archive::ExitDamaged);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "A.TXT"), ReadFile(root / "solid" / "A.TXT"));
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "B.TXT"));
    // C.TXT's own bytes are whole, but the stream cannot go on behind the damage, so the program
    // stops there.
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "C.TXT"));
    EXPECT_EQ(pc.screen.RowText(3).substr(0, 23), "Damaged archive: B.TXT ");
}

TEST_F(ArchiveProgramTest, AFileThatCannotBeCreatedEndsWithItsCode) {
    // Makes the simulated DOS refuse to create this one file, with the error DOS gives for denied
    // access.
    pc.disks.faults.push_back({"create", "DATA.BIN", 0, platform::DosAccessDenied});
    EXPECT_EQ(Run(), archive::ExitCannotCreate);
    EXPECT_EQ(pc.screen.RowText(1).substr(0, 22), "Cannot create DATA.BIN");
}

}  // namespace

namespace {

// An archive of the format's own version: one stream of a text, its copy under a later name,
// 16-bit sound that packs smaller through a delta and a file in a directory.
class StreamArchiveTest : public ArchiveProgramTest {
  protected:
    StreamArchiveTest() {
        const Bytes text = TextBytes(40000);
        WriteFile(Dir("stream") / "A.TXT", std::string(text.begin(), text.end()));
        WriteFile(Dir("stream") / "DOC" / "Z.TXT", std::string(text.begin(), text.end()));
        std::string sound;
        for (int i = 0; i < 30000; ++i) {
            // A slow wave between 11000 and 29000. Neighbouring samples are close to each other
            // while their low bytes jump about, so the differences pack better than the values.
            const auto sample = static_cast<uint16_t>(20000 + 9000 * std::sin(i / 9.0));
            // Low byte first, as 16-bit sound is kept on the PC: 30000 samples give 60000 bytes.
            sound += static_cast<char>(sample & 0xFF);
            sound += static_cast<char>(sample >> 8);
        }
        WriteFile(Dir("stream") / "SOUND.PCM", sound);
        WriteFile(Dir("stream") / "DOC" / "API" / "CALLS.TXT", "calls\r\n");
        // Read-only, which the bytes kept aside for its copy must not become.
        std::filesystem::permissions(root / "stream" / "A.TXT", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        uint64_t size = 0;
        // Leaves out the version, so PackFolder uses its default, which the first test below
        // checks to be 3.
        archiveBytes = PackFolder(
            root / "stream", Bytes(archiveBytes.begin(), archiveBytes.begin() + StubSize), &size);
        WriteArchive(archiveBytes);
    }

    // Compares the named files with their sources. A name with a slash works for both, as both are
    // host paths.
    void ExpectUnpacked(const std::vector<const char*>& names) {
        for (const char* name : names) {
            EXPECT_EQ(ReadFile(root / "c" / "OUT" / name), ReadFile(root / "stream" / name))
                << name;
        }
    }
};

TEST_F(StreamArchiveTest, HoldsACopyOnceAndTheSoundThroughItsFilter) {
    ASSERT_EQ(archiveBytes[StubSize + 4], 3);
    // The bound is 64 + 10000 + 30000 = 40064 bytes for 140007 unpacked. Either text stored as it
    // is, or the sound without packing, would go over it.
    EXPECT_LT(archiveBytes.size(), StubSize + 40000u / 4 + 60000u / 2)
        << "the copy costs nothing and the sound packs";
    // Without the program image, so that only the archive's own bytes are searched.
    const Bytes payload(archiveBytes.begin() + StubSize, archiveBytes.end());
    const std::string name = "CALLS.TXT";
    EXPECT_EQ(std::search(payload.begin(), payload.end(), name.begin(), name.end()), payload.end())
        << "the headers go through the stream";
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    ExpectUnpacked({"A.TXT", "DOC/Z.TXT", "SOUND.PCM", "DOC/API/CALLS.TXT"});
    // The copy comes right after the file it repeats, though its directory would put it elsewhere
    // by name.
    EXPECT_EQ(pc.screen.RowText(2).substr(0, 20), "Extracting DOC\\Z.TXT");
    EXPECT_EQ(Run("/T"), archive::ExitUnpacked);
    EXPECT_EQ(Run("/L"), archive::ExitUnpacked);
    EXPECT_EQ(pc.screen.RowText(11).substr(0, 25), "     40000  DOC\\Z.TXT    ");
    // Two texts of 40000, the sound's 60000 and 7 bytes: the copy counts in full. Four files
    // unpacked and four tested take rows 1 to 8, the test's last line row 9 and the listed files
    // rows 10 to 13.
    EXPECT_EQ(pc.screen.RowText(14).substr(0, 28), "    140007 bytes in 4 files ");
    EXPECT_EQ(pc.screen.RowText(9).substr(0, 10), "No errors ");
}

// The file that a copy takes its bytes from is kept: they are written aside for the copy, and
// gone once it is made.
TEST_F(StreamArchiveTest, TheCopyOfAKeptFileComesOutWhole) {
    WriteFile(root / "c" / "OUT" / "A.TXT", "mine");
    // One key is enough, since A.TXT is the only file that already exists.
    pc.Keys("'n'");
    EXPECT_EQ(Run(), archive::ExitUnpacked);
    EXPECT_EQ(ReadFile(root / "c" / "OUT" / "A.TXT"), "mine");
    ExpectUnpacked({"DOC/Z.TXT", "SOUND.PCM", "DOC/API/CALLS.TXT"});
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / archive::CopyPlace));
}

TEST_F(StreamArchiveTest, DamageNamesItsFileAndLeavesItsPartialFileNowhere) {
    struct Case {
        const char* what;
        size_t at;  // from the end of the archive
        const char* named;
    };
    // The stream ends with the sound's bytes.
    const Case cases[] = {
        {"a byte of the last file", 300, "Damaged archive: SOUND.PCM"},
        {"a cut", 0, "Damaged archive: SOUND.PCM"},
    };
    for (const Case& c : cases) {
        Bytes damaged = archiveBytes;
        // Here 0 does not stand for a position but for the cut: the last 100 bytes are taken away.
        if (c.at == 0) {
            damaged.resize(damaged.size() - 100);
        } else {
            damaged[damaged.size() - c.at] ^= 0x01;
        }
        WriteArchive(damaged);
        std::filesystem::remove_all(root / "c" / "OUT");
        std::filesystem::create_directories(root / "c" / "OUT");
        EXPECT_EQ(Run(), archive::ExitDamaged) << c.what;
        EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "SOUND.PCM")) << c.what;
        // These come before the sound in the stream, so the damage must not cost them.
        ExpectUnpacked({"A.TXT", "DOC/Z.TXT"});
        bool named = false;
        for (int row = 1; row <= 25; ++row) {
            named = named || pc.screen.RowText(row).rfind(c.named, 0) == 0;
        }
        EXPECT_TRUE(named) << c.what;
    }
}

TEST_F(StreamArchiveTest, AFullDiskEndsWithItsCodeAndLeavesNoPartialFile) {
    // Room for A.TXT with its 40000 bytes, but not for as many again, so the disk fills up while
    // the copy is made.
    pc.disks.SetFreeBytes('C', 60000);
    EXPECT_EQ(Run(), archive::ExitDiskFull);
    EXPECT_FALSE(std::filesystem::exists(root / "c" / "OUT" / "DOC" / "Z.TXT"));
}

}  // namespace
