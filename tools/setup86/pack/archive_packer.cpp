#include "pack/archive_packer.h"

#include <lzma.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive/byte_filters.h"
#include "archive/crc32.h"
#include "archive/lzma_decoder.h"
#include "common/concurrent_work.h"
#include "common/dos_programs.h"
#include "common/exit_codes.h"
#include "common/file_bytes.h"
#include "common/host_paths.h"
#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "platform/dos_files.h"
#include "product/dos_file_size.h"
#include "product/dos_names.h"
#include "product/dos_time.h"
#include "util/dos_device_names.h"

namespace fs = std::filesystem;

namespace {

// The LZMA properties of our archives: the model's usual literal context, and a dictionary the
// DOS program's one data segment holds.
constexpr uint8_t LiteralContextBits = 3;
constexpr uint8_t LiteralPositionBits = 0;
constexpr uint8_t PositionBits = 2;

const archive::Crc32Table& CrcTable() {
    static const archive::Crc32Table table = [] {
        archive::Crc32Table made;
        archive::MakeCrc32Table(made);
        return made;
    }();
    return table;
}

// A host name (UTF-8) as the stored DOS name: in code page 437 and capitals, by the rules that
// check gives product files, so that what packs is what DOS can store.
std::string DosName(const std::string& name, const fs::path& where) {
    std::string problem;
    try {
        const std::string text = hosttext::Utf8ToCp437(name);
        size_t at = 0;
        problem = DosNameProblem(text, at);
        if (problem.empty()) {
            return hosttext::UpperDos(text);
        }
    } catch (const std::invalid_argument& error) {
        problem = "\"" + name + "\" is not a DOS 8.3 name (" + error.what() + ")";
    }
    throw std::runtime_error(where.string() + ": " + problem);
}

// The file's path in the archive, as a listing shows it.
std::string EntryName(const archive::FileHeader& file) {
    return hosttext::Cp437ToUtf8(
        file.directory[0] != 0 ? std::string(file.directory) + "\\" + file.name : file.name);
}

// Throws for file i's header, which the archive program refuses: its rule, said as an author
// can mend it.
[[noreturn]] void RefuseHeader(const std::string& path, int i, const archive::FileHeader& file) {
    const bool named = std::memchr(file.name, 0, sizeof file.name) != nullptr &&
                       std::memchr(file.directory, 0, sizeof file.directory) != nullptr;
    if (named &&
        (dos_devices::IsDeviceName(file.name) || dos_devices::HasDeviceName(file.directory))) {
        throw DamagedArchive(path + ": file " + std::to_string(i + 1) + " is named " +
                             EntryName(file) +
                             ", a DOS device, which the archive program refuses as damage (DOS "
                             "would write the file to the device)");
    }
    throw DamagedArchive(path + ": the header of file " + std::to_string(i + 1) + " is damaged");
}

archive::LzmaProperties Properties(const archive::ArchiveHeader& header) {
    return {header.literalContextBits, header.literalPositionBits, header.positionBits,
            header.dictionarySize};
}

struct Archive {
    archive::ArchiveHeader header;
    std::vector<archive::FileHeader> files;
    // Up to version 2: each file's packed bytes.
    std::vector<std::vector<unsigned char>> packed;
    // From version 3: each file's bytes as the stream gave them, none where it ended first.
    std::vector<std::optional<std::vector<unsigned char>>> unpacked;
    size_t streamSize;
};

// The bytes of a version 3 stream as its entries: each file's bytes with its filter undone, a
// copy's those of the file before it. Throws DamagedArchive for an entry the program refuses.
void ReadEntries(Archive& found, const std::vector<unsigned char>& stream,
                 const std::string& path) {
    size_t at = 0;
    const std::vector<unsigned char>* last = nullptr;
    for (int i = 0; i < found.header.fileCount; ++i) {
        archive::FileHeader file;
        if (stream.size() - at < sizeof file) {
            throw DamagedArchive(path + " is not an intact archive: it ends early");
        }
        std::memcpy(&file, stream.data() + at, sizeof file);
        at += sizeof file;
        const uint32_t filter = file.packedSize & archive::EntryFilterMask;
        if (!archive::ValidFileHeader(file) || file.method != archive::MethodSolid ||
            filter >= archive::FilterCount) {
            RefuseHeader(path, i, file);
        }
        found.files.push_back(file);
        if ((file.packedSize & archive::EntryIsCopy) != 0) {
            found.unpacked.push_back(last != nullptr ? *last
                                                     : std::optional<std::vector<unsigned char>>());
            continue;
        }
        if (stream.size() - at < file.size) {
            // The stream ends inside the file: it is the damaged one.
            found.unpacked.emplace_back();
            return;
        }
        std::vector<unsigned char> bytes(
            stream.begin() + static_cast<std::ptrdiff_t>(at),
            stream.begin() + static_cast<std::ptrdiff_t>(at) + file.size);
        at += file.size;
        archive::FilterState state{static_cast<uint8_t>(filter), 0, 0, 0};
        for (size_t done = 0; done < bytes.size(); done += 0x8000) {
            archive::Unfilter(state, bytes.data() + done,
                              static_cast<uint16_t>(std::min<size_t>(0x8000, bytes.size() - done)));
        }
        found.unpacked.push_back(std::move(bytes));
        last = &*found.unpacked.back();
    }
}

Archive ReadArchive(const std::vector<unsigned char>& bytes, const std::string& path) {
    size_t at = bytes.size() >= 6 ? archive::PayloadOffset(bytes.data()) : 0;
    Archive result{};
    // Every size is held against the file before anything is made of it.
    auto fits = [&](size_t count) {
        if (at == 0 || count > bytes.size() - std::min(at, bytes.size())) {
            throw DamagedArchive(path + " is not an intact archive: it ends early");
        }
    };
    auto take = [&](void* into, size_t count) {
        fits(count);
        if (count != 0) {
            std::memcpy(into, bytes.data() + at, count);
        }
        at += count;
    };
    take(&result.header, sizeof result.header);
    if (!archive::ValidArchiveHeader(result.header)) {
        throw DamagedArchive(path + " is not an archive of this version");
    }
    if (result.header.version >= 3) {
        archive::StreamHeader sizes;
        take(&sizes, sizeof sizes);
        fits(sizes.packedSize);
        const std::vector<unsigned char> packed(
            bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at) + sizes.packedSize);
        result.streamSize = sizes.packedSize;
        auto decoder = std::make_unique<archive::Decoder>();
        const DecodedInMemory stream = DecodeInMemory(*decoder, Properties(result.header),
                                                      archive::MethodSolid, packed, sizes.size);
        result.unpacked.reserve(result.header.fileCount);
        ReadEntries(result, stream.bytes, path);
        return result;
    }
    for (int i = 0; i < result.header.fileCount; ++i) {
        archive::FileHeader file;
        take(&file, sizeof file);
        if (!archive::ValidFileHeader(file, result.header.version)) {
            RefuseHeader(path, i, file);
        }
        fits(file.packedSize);
        std::vector<unsigned char> packed(
            bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at) + file.packedSize);
        at += file.packedSize;
        result.files.push_back(file);
        result.packed.push_back(std::move(packed));
    }
    return result;
}

}  // namespace

bool IsOurArchiveProgram(const std::string& bytes) {
    const uint32_t payload =
        bytes.size() >= 6 ? archive::PayloadOffset(reinterpret_cast<const uint8_t*>(bytes.data()))
                          : 0;
    return payload != 0 && payload <= bytes.size() &&
           bytes.substr(0, payload).find(archive::ProgramMark) != std::string::npos;
}

DecodedInMemory DecodeInMemory(archive::Decoder& decoder, const archive::LzmaProperties& properties,
                               uint8_t method, const std::vector<unsigned char>& packed,
                               uint32_t size) {
    DecodedInMemory memory{archive::DecodeResult::Done, {}, 0};
    struct Context {
        const std::vector<unsigned char>* in;
        DecodedInMemory* memory;
    } context{&packed, &memory};
    const archive::ByteSource source{[](void* opaque, uint8_t* buffer, uint16_t count) -> uint16_t {
                                         auto& c = *static_cast<Context*>(opaque);
                                         const auto n = static_cast<uint16_t>(std::min<size_t>(
                                             count, c.in->size() - c.memory->read));
                                         if (n != 0) {
                                             std::memcpy(buffer, c.in->data() + c.memory->read, n);
                                         }
                                         c.memory->read += n;
                                         return n;
                                     },
                                     &context};
    const archive::ByteSink sink{[](void* opaque, const uint8_t* bytes, uint16_t count) {
                                     auto& out = static_cast<Context*>(opaque)->memory->bytes;
                                     out.insert(out.end(), bytes, bytes + count);
                                     return true;
                                 },
                                 &context};
    memory.result = archive::DecodeFile(decoder, properties, method,
                                        static_cast<uint32_t>(packed.size()), size, source, sink);
    return memory;
}

namespace {

// Unpacks file i in memory with the DOS program's decoder; false when it is damaged.
bool TestFile(archive::Decoder& decoder, const Archive& found, size_t i) {
    const archive::FileHeader& file = found.files[i];
    if (found.header.version >= 3) {
        return found.unpacked[i].has_value() && found.unpacked[i]->size() == file.size &&
               Crc32(found.unpacked[i]->data(), file.size) == file.crc;
    }
    const DecodedInMemory decoded =
        DecodeInMemory(decoder, Properties(found.header), file.method, found.packed[i], file.size);
    return decoded.result == archive::DecodeResult::Done && decoded.bytes.size() == file.size &&
           Crc32(decoded.bytes.data(), decoded.bytes.size()) == file.crc;
}

// What the listing says of a file's method.
const char* MethodName(const archive::FileHeader& file, uint8_t version) {
    if (version >= 3) {
        if ((file.packedSize & archive::EntryIsCopy) != 0) {
            return "copy  ";
        }
        static const char* const filters[] = {"solid ", "delta1", "delta2", "delta3",
                                              "delta4", "call16", "call32"};
        return filters[file.packedSize & archive::EntryFilterMask];
    }
    return file.method == archive::MethodLzma    ? "lzma  "
           : file.method == archive::MethodSolid ? "solid "
                                                 : "stored";
}

}  // namespace

std::vector<archive::FileHeader> ArchiveFiles(const std::vector<unsigned char>& bytes,
                                              const std::string& name) {
    return ReadArchive(bytes, name).files;
}

int ListArchive(const std::string& path, bool test) {
    const Archive found = ReadArchive(ReadBinaryFile(path), path);
    auto decoder = std::make_unique<archive::Decoder>();
    int damaged = 0;
    uint64_t total = 0;
    const bool stream = found.header.version >= 3;
    uint64_t packed = found.streamSize;
    for (size_t i = 0; i < found.files.size(); ++i) {
        const archive::FileHeader& file = found.files[i];
        total += file.size;
        packed += stream ? 0 : file.packedSize;
        if (!test) {
            // A file of one stream has no packed bytes of its own.
            const std::string packedSize = stream ? "-" : std::to_string(file.packedSize);
            char line[160];
            std::snprintf(line, sizeof line, "%10u %10s  %04u-%02u-%02u %02u:%02u:%02u  %s  %s\n",
                          file.size, packedSize.c_str(), (file.date >> 9) + 1980,
                          (file.date >> 5) & 15, file.date & 31, file.time >> 11,
                          (file.time >> 5) & 63, (file.time & 31) * 2,
                          MethodName(file, found.header.version), EntryName(file).c_str());
            std::cout << line;
        } else if (TestFile(*decoder, found, i)) {
            std::cout << "ok       " << EntryName(file) << "\n";
        } else {
            std::cout << "damaged  " << EntryName(file) << "\n";
            ++damaged;
        }
    }
    std::cout << total << " bytes in " << found.files.size() << " files, packed into " << packed
              << "\n";
    return damaged == 0 ? 0 : 1;
}

std::string ArchiveDamage(const std::string& path) {
    try {
        const Archive found = ReadArchive(ReadBinaryFile(path), path);
        auto decoder = std::make_unique<archive::Decoder>();
        for (size_t i = 0; i < found.files.size(); ++i) {
            if (!TestFile(*decoder, found, i)) {
                return path + ": file " + std::to_string(i + 1) + ", " + EntryName(found.files[i]) +
                       ", does not unpack to its size and CRC-32";
            }
        }
    } catch (const DamagedArchive& damage) {
        return damage.what();
    }
    return "";
}

uint32_t Crc32(const unsigned char* bytes, size_t size) {
    uint32_t crc = 0;
    for (size_t at = 0; at < size; at += 0x8000) {
        const auto count = static_cast<uint16_t>(std::min<size_t>(0x8000, size - at));
        crc = archive::UpdateCrc32(CrcTable(), crc, bytes + at, count);
    }
    return crc;
}

namespace {

// liblzma's preset (level and flags) with the archive's dictionary and model properties.
lzma_options_lzma PresetOptions(const archive::LzmaProperties& properties, uint32_t preset) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) {
        throw std::runtime_error("liblzma has no preset " + std::to_string(preset));
    }
    options.dict_size = properties.dictionarySize;
    options.lc = properties.literalContextBits;
    options.lp = properties.literalPositionBits;
    options.pb = properties.positionBits;
    return options;
}

constexpr uint32_t BestPreset = 9 | LZMA_PRESET_EXTREME;
// Enough to tell which files pack at all: the rest are stored.
constexpr uint32_t QuickPreset = 0;

std::vector<unsigned char> RawLzma(const std::vector<unsigned char>& bytes,
                                   lzma_options_lzma options) {
    // The size is in the file header, so the stream needs no end mark.
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(bytes.size());
    options.ext_size_high = static_cast<uint32_t>(static_cast<uint64_t>(bytes.size()) >> 32);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<unsigned char> out(bytes.size() + bytes.size() / 2 + 1024);
    size_t written = 0;
    const lzma_ret result = lzma_raw_buffer_encode(filters, nullptr, bytes.data(), bytes.size(),
                                                   out.data(), &written, out.size());
    if (result != LZMA_OK) {
        throw std::runtime_error("liblzma failed to compress (code " + std::to_string(result) +
                                 ")");
    }
    out.resize(written);
    return out;
}

}  // namespace

std::vector<unsigned char> CompressLzma(const std::vector<unsigned char>& bytes,
                                        const archive::LzmaProperties& properties) {
    return RawLzma(bytes, PresetOptions(properties, BestPreset));
}

std::vector<std::vector<unsigned char>> CompressSolid(
    const std::vector<const std::vector<unsigned char>*>& files,
    const archive::LzmaProperties& properties, SolidFinder finder,
    const std::vector<archive::LzmaProperties>& pieceProperties) {
    lzma_options_lzma options = PresetOptions(properties, BestPreset);
    // Measured on the bench corpora: the binary tree packs as small as hash chains searched 2000
    // deep and is about three times as fast, but finds no match in the last nice_len bytes
    // before a flush, which costs a folder of small files about 1 %; there hash chains 500 deep
    // pack as small as 2000 deep, 1.4 times as fast.
    options.nice_len = 128;
    if (finder == SolidFinder::HashChains) {
        options.mf = LZMA_MF_HC4;
        options.depth = 500;
    } else {
        options.mf = LZMA_MF_BT4;
        options.depth = 0;
    }
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        throw std::runtime_error("liblzma cannot make a solid stream");
    }
    std::vector<std::vector<unsigned char>> pieces;
    unsigned char chunk[65536];
    try {
        for (size_t k = 0; k < files.size(); ++k) {
            const std::vector<unsigned char>* file = files[k];
            if (!pieceProperties.empty() && (options.lc != pieceProperties[k].literalContextBits ||
                                             options.lp != pieceProperties[k].literalPositionBits ||
                                             options.pb != pieceProperties[k].positionBits)) {
                // The piece's own model, from its chunk on.
                options.lc = pieceProperties[k].literalContextBits;
                options.lp = pieceProperties[k].literalPositionBits;
                options.pb = pieceProperties[k].positionBits;
                if (lzma_filters_update(&stream, filters) != LZMA_OK) {
                    throw std::runtime_error("liblzma cannot change a solid stream's model");
                }
            }
            std::vector<unsigned char> piece;
            stream.next_in = file->data();
            stream.avail_in = file->size();
            // A sync flush ends the file's last chunk, so the next file's piece starts a chunk
            // of its own while the encoder keeps its window and model.
            for (lzma_action action : {LZMA_RUN, LZMA_SYNC_FLUSH}) {
                lzma_ret result = LZMA_OK;
                do {
                    stream.next_out = chunk;
                    stream.avail_out = sizeof chunk;
                    result = lzma_code(&stream, action);
                    if (result != LZMA_OK && result != LZMA_STREAM_END) {
                        throw std::runtime_error("liblzma failed to compress (code " +
                                                 std::to_string(result) + ")");
                    }
                    piece.insert(piece.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
                } while (action == LZMA_RUN ? stream.avail_in != 0 : result != LZMA_STREAM_END);
            }
            pieces.push_back(std::move(piece));
        }
    } catch (...) {
        lzma_end(&stream);
        throw;
    }
    lzma_end(&stream);
    return pieces;
}

namespace {

// The ways a folder is packed: each file alone, one solid stream, or both to keep the smaller.
struct PackingWays {
    bool separate;
    bool solid;
    SolidFinder finder;
};

// Where one way clearly wins the other is not tried (measured on the bench corpora and the
// host's files), as seen from the files that pack: a single file packs smaller alone, as raw LZMA
// has no chunks; when most files are smaller than the window, each gains from the ones before it
// and solid wins by 3 to 20 %, with a flush at every file's end, which hash chains take best.
// Larger files are packed both ways, the stream by the binary tree, for which their few flushes
// cost nothing.
PackingWays WaysToPack(const std::vector<const std::vector<unsigned char>*>& members) {
    const size_t files = members.size();
    size_t small = 0;
    for (const std::vector<unsigned char>* bytes : members) {
        small += bytes->size() < archive::MaxDictionarySize ? 1 : 0;
    }
    if (files <= 1) {
        return {true, false, SolidFinder::BinaryTree};
    }
    if (small * 2 > files) {
        return {false, true, SolidFinder::HashChains};
    }
    return {true, true, SolidFinder::BinaryTree};
}

}  // namespace

namespace {

archive::ArchiveHeader MakeArchiveHeader(uint8_t version, size_t files) {
    archive::ArchiveHeader header{};
    std::memcpy(header.signature, archive::Signature, sizeof header.signature);
    header.version = version;
    header.literalContextBits = LiteralContextBits;
    header.literalPositionBits = LiteralPositionBits;
    header.positionBits = PositionBits;
    header.dictionarySize = archive::MaxDictionarySize;
    header.fileCount = static_cast<uint16_t>(files);
    return header;
}

template <typename T>
void Append(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// How a file goes into the stream: its filter, and the model's lc, lp and pb.
struct FileWay {
    uint8_t filter;
    archive::LzmaProperties properties;
};

// The filters worth a trial on these bytes, none first. Measured on the bench corpora and the
// host's programs: a call filter wins only on x86 code, where calls and jumps with a near 32-bit
// offset come at 0.7 % of the bytes and more, and at most 0.02 % elsewhere; a delta wins only
// where the differences at its distance have less order-0 entropy than the bytes themselves.
std::vector<uint8_t> FiltersToTry(const std::vector<unsigned char>& bytes) {
    uint32_t counts[5][256] = {};
    size_t nearCalls = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        ++counts[0][bytes[i]];
        for (size_t d = 1; d <= 4; ++d) {
            ++counts[d][static_cast<uint8_t>(bytes[i] - (i >= d ? bytes[i - d] : 0))];
        }
        if ((bytes[i] == 0xE8 || bytes[i] == 0xE9) && i + 4 < bytes.size()) {
            const uint32_t offset = bytes[i + 1] | bytes[i + 2] << 8 | bytes[i + 3] << 16 |
                                    static_cast<uint32_t>(bytes[i + 4]) << 24;
            nearCalls += offset + (1u << 20) < (2u << 20) ? 1 : 0;
        }
    }
    // Order-0 entropy in bits, times the size: the common term n log n drops out of comparisons.
    const auto entropy = [](const uint32_t(&count)[256]) {
        double sum = 0;
        for (const uint32_t c : count) {
            sum -= c != 0 ? c * std::log2(static_cast<double>(c)) : 0;
        }
        return sum;
    };
    std::vector<uint8_t> filters{archive::FilterNone};
    const double plain = entropy(counts[0]);
    for (uint8_t d = 1; d <= 4; ++d) {
        if (entropy(counts[d]) < plain) {
            filters.push_back(static_cast<uint8_t>(archive::FilterDelta1 + d - 1));
        }
    }
    if (nearCalls * 250 >= bytes.size()) {
        filters.push_back(archive::FilterCalls16);
        filters.push_back(archive::FilterCalls32);
    }
    return filters;
}

// Files this small gain nothing measurable from a filter, or from a model of their own.
constexpr size_t FilteredFrom = 4096;
constexpr size_t OwnModelFrom = 65536;

// The ways worth a trial on a file, the plain one first.
std::vector<FileWay> WaysToTry(const std::vector<unsigned char>& bytes,
                               const archive::LzmaProperties& properties) {
    if (bytes.size() < FilteredFrom) {
        return {{archive::FilterNone, properties}};
    }
    // lc, lp and pb for text and code, and for samples of two and four bytes.
    const archive::LzmaProperties models[] = {
        properties, {0, 1, 1, properties.dictionarySize}, {0, 2, 2, properties.dictionarySize}};
    const size_t modelCount = bytes.size() < OwnModelFrom ? 1 : std::size(models);
    const std::vector<uint8_t> filters = FiltersToTry(bytes);
    std::vector<FileWay> ways;
    for (size_t m = 0; m < modelCount; ++m) {
        for (const uint8_t filter : filters) {
            ways.push_back({filter, models[m]});
        }
    }
    return ways;
}

// For each file, the way that packs it smallest alone, where one pays at all: each is tried at
// a middle preset, which ranks them as the best one does, all files' trials on every core at
// once. A model of its own must win by more, as it starts afresh in the stream (and the file
// after it too).
std::vector<FileWay> ChooseWays(const std::vector<std::vector<unsigned char>>& contents,
                                const std::vector<size_t>& files,
                                const archive::LzmaProperties& properties, unsigned threads) {
    std::vector<std::vector<FileWay>> candidates(files.size());
    RunConcurrently(files.size(), threads,
                    [&](size_t k) { candidates[k] = WaysToTry(contents[files[k]], properties); });
    std::vector<std::pair<size_t, size_t>> trials;  // (file, way), where there is a choice
    for (size_t k = 0; k < files.size(); ++k) {
        for (size_t way = 0; candidates[k].size() > 1 && way < candidates[k].size(); ++way) {
            trials.emplace_back(k, way);
        }
    }
    std::vector<size_t> sizes(trials.size());
    RunConcurrently(trials.size(), threads, [&](size_t t) {
        const FileWay& way = candidates[trials[t].first][trials[t].second];
        std::vector<unsigned char> filtered = contents[files[trials[t].first]];
        archive::ApplyFilter(way.filter, filtered.data(), filtered.size());
        sizes[t] = RawLzma(filtered, PresetOptions(way.properties, 6)).size();
    });
    std::vector<FileWay> chosen;
    for (size_t k = 0, t = 0; k < files.size(); ++k) {
        const std::vector<FileWay>& ways = candidates[k];
        size_t best = 0;
        // A filter must win clearly: what it saves alone shrinks in the stream.
        for (size_t way = 1; ways.size() > 1 && way < ways.size(); ++way) {
            const bool ownModel =
                ways[way].properties.literalContextBits != properties.literalContextBits ||
                ways[way].properties.literalPositionBits != properties.literalPositionBits ||
                ways[way].properties.positionBits != properties.positionBits;
            const size_t margin = sizes[t] / (ownModel ? 50 : 200) + 64;
            if (sizes[t + way] + margin < sizes[t] && sizes[t + way] < sizes[t + best]) {
                best = way;
            }
        }
        t += ways.size() > 1 ? ways.size() : 0;
        chosen.push_back(ways[best]);
    }
    return chosen;
}

// A version 3 archive: the files in the order of their paths, each copy (the same bytes as a
// file before it) moved up to right after the file it copies, and every entry with its file's
// filtered bytes in one stream.
std::vector<unsigned char> PackStream(const std::vector<unsigned char>& stub,
                                      std::vector<archive::FileHeader>& headers,
                                      const std::vector<std::vector<unsigned char>>& contents,
                                      const archive::LzmaProperties& properties, unsigned threads) {
    std::vector<size_t> order(headers.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Each file's first file of the same bytes, by their size and CRC-32 first.
    std::vector<size_t> original(headers.size());
    std::multimap<std::pair<uint32_t, uint32_t>, size_t> seen;
    for (const size_t i : order) {
        original[i] = i;
        if (headers[i].size == 0) {
            continue;
        }
        const auto key = std::make_pair(uint32_t{headers[i].size}, uint32_t{headers[i].crc});
        for (auto [at, end] = seen.equal_range(key); at != end; ++at) {
            if (contents[at->second] == contents[i]) {
                original[i] = at->second;
                break;
            }
        }
        if (original[i] == i) {
            seen.emplace(key, i);
        }
    }
    std::vector<size_t> entries;
    for (const size_t i : order) {
        if (original[i] != i) {
            continue;
        }
        entries.push_back(i);
        for (const size_t copy : order) {
            if (copy != i && original[copy] == i) {
                entries.push_back(copy);
            }
        }
    }
    std::vector<size_t> originals;
    for (const size_t i : entries) {
        if (original[i] == i) {
            originals.push_back(i);
        }
    }
    std::vector<FileWay> ways(headers.size(), FileWay{archive::FilterNone, properties});
    const std::vector<FileWay> chosen = ChooseWays(contents, originals, properties, threads);
    for (size_t k = 0; k < originals.size(); ++k) {
        ways[originals[k]] = chosen[k];
    }
    // The stream is flushed behind each header of a file with bytes: damage met in a file's
    // bytes then leaves its header with the archive program, whose message names the file.
    std::vector<std::vector<unsigned char>> pieces(1);
    // Each piece's model: a file's own from its bytes on, until the next header's piece.
    std::vector<archive::LzmaProperties> models(1, properties);
    uint64_t streamSize = 0;
    size_t small = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const size_t i = entries[k];
        archive::FileHeader file = headers[i];
        file.method = archive::MethodSolid;
        const bool copy = original[i] != i;
        const bool hasCopies =
            !copy && k + 1 < entries.size() && original[entries[k + 1]] == i && entries[k + 1] != i;
        file.packedSize = copy ? archive::EntryIsCopy
                               : ways[i].filter | (hasCopies ? archive::EntryHasCopies : 0u);
        Append(pieces.back(), file);
        streamSize += sizeof file;
        if (!copy && file.size != 0) {
            std::vector<unsigned char> bytes = contents[i];
            archive::ApplyFilter(ways[i].filter, bytes.data(), bytes.size());
            pieces.emplace_back(std::move(bytes));
            models.push_back(ways[i].properties);
            streamSize += file.size;
            small += file.size < archive::MaxDictionarySize ? 1 : 0;
        }
    }
    if (streamSize > 0xFFFFFFFFu) {
        throw std::runtime_error("the files come to more than 4 GB, more than one archive holds");
    }
    std::vector<const std::vector<unsigned char>*> members;
    for (const std::vector<unsigned char>& piece : pieces) {
        members.push_back(&piece);
    }
    // Flushes that follow each other closely are taken best by hash chains (as for version 2).
    std::vector<unsigned char> packed;
    for (const std::vector<unsigned char>& piece : CompressSolid(
             members, properties,
             small * 2 > pieces.size() ? SolidFinder::HashChains : SolidFinder::BinaryTree,
             models)) {
        packed.insert(packed.end(), piece.begin(), piece.end());
    }
    std::vector<unsigned char> out = stub;
    Append(out, MakeArchiveHeader(3, headers.size()));
    Append(out, archive::StreamHeader{static_cast<uint32_t>(packed.size()),
                                      static_cast<uint32_t>(streamSize)});
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

}  // namespace

std::vector<unsigned char> PackFolder(const fs::path& folder,
                                      const std::vector<unsigned char>& stub,
                                      uint64_t* unpackedSize, unsigned threads, uint8_t version) {
    if (!fs::is_directory(folder)) {
        throw std::runtime_error(folder.string() + " is not a folder");
    }
    std::vector<fs::path> files;
    const fs::path top = fs::canonical(folder);
    for (const auto& entry : fs::recursive_directory_iterator(
             folder, fs::directory_options::follow_directory_symlink)) {
        if (entry.is_symlink() && entry.is_directory()) {
            // A linked folder is packed where it stays inside the source, and never in a circle.
            const fs::path target = fs::canonical(entry.path());
            const fs::path parent = fs::canonical(entry.path().parent_path());
            if (!Within(target, top)) {
                throw std::runtime_error(entry.path().string() +
                                         " links to a folder outside the archive's folder");
            }
            if (Within(parent, target)) {
                throw std::runtime_error(entry.path().string() +
                                         " links back to a folder above it");
            }
        }
        if (entry.is_regular_file()) {
            if (const std::string problem = DosFileSizeProblem(entry.path()); !problem.empty()) {
                throw std::runtime_error(problem);
            }
            files.push_back(entry.path());
        } else if (!entry.is_directory()) {
            throw std::runtime_error(entry.path().string() + " is neither a file nor a folder");
        }
    }
    std::sort(files.begin(), files.end());
    if (files.size() > 0xFFFF) {
        throw std::runtime_error(folder.string() + " holds more files than an archive takes");
    }
    const archive::LzmaProperties properties{LiteralContextBits, LiteralPositionBits, PositionBits,
                                             archive::MaxDictionarySize};
    std::vector<archive::FileHeader> headers(files.size());
    // DOS knows a name in capitals only: two host names that differ in case are one file there,
    // and so are a file and a folder of one name.
    std::map<std::string, fs::path> dosPaths;  // each file's and folder's DOS path -> host path
    const auto claim = [&dosPaths](const std::string& dosPath, const fs::path& host) {
        const auto [first, fresh] = dosPaths.emplace(dosPath, host);
        if (!fresh && first->second != host) {
            throw std::runtime_error(first->second.string() + " and " + host.string() +
                                     " are one name on DOS, " + hosttext::Cp437ToUtf8(dosPath) +
                                     " (DOS knows names in capitals only): rename one");
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path relative = files[i].lexically_relative(folder);
        archive::FileHeader& file = headers[i];
        std::string directory;
        fs::path host;
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            const std::string name = DosName(part->string(), relative);
            host /= *part;
            if (std::next(part) == relative.end()) {
                std::memcpy(file.name, name.c_str(), name.size() + 1);
                claim(directory.empty() ? name : directory + "\\" + name, host);
            } else {
                directory += (directory.empty() ? "" : "\\") + name;
                claim(directory, host);
            }
        }
        if (directory.size() >= sizeof file.directory) {
            throw std::runtime_error(relative.string() + ": the folder path is longer than 63");
        }
        std::memcpy(file.directory, directory.c_str(), directory.size() + 1);
    }
    std::vector<std::vector<unsigned char>> contents(files.size());
    RunConcurrently(files.size(), threads, [&](size_t i) {
        contents[i] = ReadBinaryFile(files[i].string());
        if (contents[i].size() > 0x7FFFFFFF) {
            throw std::runtime_error(files[i].string() + " is too large for an archive");
        }
    });
    *unpackedSize = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path& path = files[i];
        archive::FileHeader& file = headers[i];
        const std::vector<unsigned char>& bytes = contents[i];
        const auto [time, date] = DosTimeOf(path);
        file.time = time;
        file.date = date;
        const bool readOnly =
            (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
        file.attributes =
            static_cast<uint8_t>(platform::AttrArchive | (readOnly ? platform::AttrReadOnly : 0));
        file.size = static_cast<uint32_t>(bytes.size());
        file.crc = Crc32(bytes.data(), bytes.size());
        *unpackedSize += bytes.size();
    }
    if (version >= 3) {
        return PackStream(stub, headers, contents, properties, threads);
    }
    // Each file is packed by itself on every core at once; the archive takes them in their
    // order, the same bytes as one core makes. A first quick pass tells which files pack.
    std::vector<std::vector<unsigned char>> alone(files.size());
    RunConcurrently(files.size(), threads, [&](size_t i) {
        if (!contents[i].empty()) {
            alone[i] = RawLzma(contents[i], PresetOptions(properties, QuickPreset));
        }
    });
    // The files that pack, which go through the solid stream in the archive's order.
    std::vector<size_t> packing;
    std::vector<const std::vector<unsigned char>*> members;
    for (size_t i = 0; i < files.size(); ++i) {
        archive::FileHeader& file = headers[i];
        const std::vector<unsigned char>& bytes = contents[i];
        // A file that does not get smaller alone is stored, in either layout.
        file.method = !bytes.empty() && alone[i].size() < bytes.size() ? archive::MethodLzma
                                                                       : archive::MethodStored;
        if (file.method == archive::MethodStored) {
            alone[i] = bytes;
        } else {
            packing.push_back(i);
            members.push_back(&bytes);
        }
    }
    const PackingWays ways = WaysToPack(members);
    if (ways.separate) {
        RunConcurrently(packing.size(), threads, [&](size_t k) {
            alone[packing[k]] = CompressLzma(contents[packing[k]], properties);
        });
    }
    std::vector<std::vector<unsigned char>> solid;
    if (ways.solid) {
        solid = CompressSolid(members, properties, ways.finder);
    }
    if (ways.solid && ways.separate) {
        size_t separateSize = 0;
        size_t solidSize = 0;
        for (size_t i = 0, member = 0; i < headers.size(); ++i) {
            separateSize += alone[i].size();
            solidSize +=
                headers[i].method == archive::MethodLzma ? solid[member++].size() : alone[i].size();
        }
        if (solidSize >= separateSize) {
            solid.clear();
        }
    }
    std::vector<unsigned char> out = stub;
    const archive::ArchiveHeader header = MakeArchiveHeader(version, files.size());
    Append(out, header);
    for (size_t i = 0, member = 0; i < headers.size(); ++i) {
        archive::FileHeader& file = headers[i];
        const std::vector<unsigned char>* packed = &alone[i];
        if (!solid.empty() && file.method == archive::MethodLzma) {
            file.method = archive::MethodSolid;
            packed = &solid[member++];
        }
        file.packedSize = static_cast<uint32_t>(packed->size());
        out.insert(out.end(), reinterpret_cast<unsigned char*>(&file),
                   reinterpret_cast<unsigned char*>(&file) + sizeof file);
        out.insert(out.end(), packed->begin(), packed->end());
    }
    return out;
}
