// pack/: self-extracting archives made on the host, listed and tested with the DOS program's own
// decoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_format.h"
#include "archive/lzma_decoder.h"
#include "common/command_errors.h"

// The CRC-32 of the bytes (the zip polynomial), as the archives and the manifest give it.
uint32_t Crc32(const unsigned char* bytes, size_t size);

// Whether a program file's bytes are our archive program, whatever its payload holds (a damaged
// one is the program's to report): the program the exit codes of archive/archive_program.h are
// known of.
bool IsOurArchiveProgram(const std::string& bytes);

// A raw LZMA stream of the bytes with those properties, without an end mark.
std::vector<unsigned char> CompressLzma(const std::vector<unsigned char>& bytes,
                                        const archive::LzmaProperties& properties);

// One packed file unpacked in memory with the DOS program's decoder, and how many packed bytes
// it read.
struct DecodedInMemory {
    archive::DecodeResult result;
    std::vector<unsigned char> bytes;
    size_t read;
};
DecodedInMemory DecodeInMemory(archive::Decoder& decoder, const archive::LzmaProperties& properties,
                               uint8_t method, const std::vector<unsigned char>& packed,
                               uint32_t size);

// How the solid stream finds its matches: hash chains, which find them up to a file's end, or
// the binary tree, about three times as fast, which finds none in the last bytes before it.
enum class SolidFinder { HashChains, BinaryTree };

// The files' bytes as pieces of one solid stream (LZMA2 chunks), a piece per file: the window
// and the model carry from one file to the next, unless pieceProperties (one for each piece)
// give a piece other lc, lp and pb, which start its model afresh.
std::vector<std::vector<unsigned char>> CompressSolid(
    const std::vector<const std::vector<unsigned char>*>& files,
    const archive::LzmaProperties& properties, SolidFinder finder = SolidFinder::HashChains,
    const std::vector<archive::LzmaProperties>& pieceProperties = {});

// The archive of every file below folder (names must be DOS 8.3 names): the DOS program stub,
// then the payload, of the format's version: from version 3 every entry in one stream, each
// file with the filter that packs it smallest and a copy of an earlier file's bytes as a copy;
// up to version 2 (which tests make, as older archives are still read) its files each alone
// or in one solid stream, whichever is smaller (one way is not tried where it clearly loses).
// Packs on up to threads threads (0: every core), the same bytes on any number. unpackedSize
// receives the sum of the files' sizes. Throws std::runtime_error naming what cannot be packed.
std::vector<unsigned char> PackFolder(const std::filesystem::path& folder,
                                      const std::vector<unsigned char>& stub,
                                      uint64_t* unpackedSize, unsigned threads = 0,
                                      uint8_t version = archive::FormatVersion);

// What is no archive of ours, or one whose headers or sizes are damaged: the command ends with
// 1, as for an archive with a damaged file.
struct DamagedArchive : CommandFailure {
    explicit DamagedArchive(const std::string& message) : CommandFailure(1, message) {}
};
// The file headers of an archive's bytes (name, for messages); throws DamagedArchive for what
// is no intact archive.
std::vector<archive::FileHeader> ArchiveFiles(const std::vector<unsigned char>& bytes,
                                              const std::string& name);
// Lists the files of an archive, or with test unpacks each in memory and checks it, on standard
// output; 1 when a file is damaged, else 0. Throws DamagedArchive for what is no intact archive.
int ListArchive(const std::string& path, bool test);
// What the archive program's test (/T) finds wrong with an archive of ours, by the same rules
// and decoder: its first fault, naming the file; "" when every file unpacks whole.
std::string ArchiveDamage(const std::string& path);
