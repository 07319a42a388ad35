// The self-extracting archive: our DOS unpacking program, then this payload. All numbers are
// little-endian. The payload is an archive header followed, up to version 2, for each file by a
// file header and the file's packed bytes; from version 3 by the stream's sizes and one solid
// stream whose bytes are, for each file, its entry and then its bytes.
#pragma once

#include <cstdint>

namespace archive {

constexpr uint8_t Signature[4] = {'S', '8', '6', 'A'};
// Version 3 sends its files' entries through one solid stream; version 2 archives (which may
// hold solid files) and version 1 archives are read as before.
constexpr uint8_t FormatVersion = 3;

// The decoder's limits, which the DOS program's one data segment sets: the dictionary is its
// window, and the literal model grows with lc + lp.
constexpr uint32_t MaxDictionarySize = 32768;
constexpr uint8_t MaxLiteralBits = 3;  // lc + lp

enum Method : uint8_t {
    MethodStored = 0,
    MethodLzma = 1,
    // The file's piece of the archive's one solid stream: LZMA2 chunks (each with its own range
    // coder; the window, and the model and state unless a chunk resets them, carry on from the
    // solid files before it). The stream begins with its dictionary and properties.
    MethodSolid = 2,
};

struct __attribute__((packed)) ArchiveHeader {
    uint8_t signature[4];
    uint8_t version;
    // The LZMA properties of every packed file of the archive.
    uint8_t literalContextBits;   // lc
    uint8_t literalPositionBits;  // lp
    uint8_t positionBits;         // pb
    uint32_t dictionarySize;
    uint16_t fileCount;
};
static_assert(sizeof(ArchiveHeader) == 14);

struct __attribute__((packed)) FileHeader {
    char name[13];       // 8.3, upper case, zero-terminated
    char directory[64];  // below the current one ("DOC\\API"), zero-terminated; empty for none
    uint16_t time;       // DOS file time and date
    uint16_t date;
    uint8_t attributes;  // read-only, hidden, system, archive
    uint8_t method;
    uint32_t size;        // original bytes
    uint32_t packedSize;  // bytes that follow this header
    uint32_t crc;         // CRC-32 of the original bytes
};
static_assert(sizeof(FileHeader) == 95);

// Version 3: the solid stream's packed bytes, which follow, and the bytes it unpacks to.
struct __attribute__((packed)) StreamHeader {
    uint32_t packedSize;
    uint32_t size;
};
static_assert(sizeof(StreamHeader) == 8);

// Version 3: each file's entry in the stream is its FileHeader, of method MethodSolid, whose
// packed size holds instead the file's Filter and these flags. Measured on 300 headers of C,
// LZMA takes a header so to 18.3 bytes (a directory met before is a match), against 15.7 for
// the path coded against the one before and the numbers alone.
// No bytes of its own follow: the file is the one before it again (identical bytes).
constexpr uint8_t EntryIsCopy = 0x40;
// Copies of the file follow it; kept, it is still written for them, to CopyPlace.
constexpr uint8_t EntryHasCopies = 0x80;
constexpr uint32_t EntryFilterMask = 0x0F;
// Where the bytes of a kept file with copies wait for them.
constexpr char CopyPlace[] = "~S86COPY.TMP";

constexpr uint8_t KeptAttributes = 0x27;  // read-only, hidden, system, archive

// The header is one this decoder reads: signature, version and properties within its limits.
bool ValidArchiveHeader(const ArchiveHeader& header);
// The entry names a file below the current directory: an 8.3 name, and a directory of 8.3
// components separated by single backslashes, with no drive, no "." or "..", no leading or
// trailing backslash, no character DOS refuses in a name and no name of a DOS device (CON,
// NUL\A.TXT, CLOCK$, with or without an extension); a known method (solid files only
// in an archive of version 2 or later), and a stored file's packed size equal to its size.
bool ValidFileHeader(const FileHeader& header, uint8_t version = FormatVersion);

// Where the payload starts in an archive file: the size of the program image that the first six
// bytes of its MZ header give; 0 when they are no MZ header.
uint32_t PayloadOffset(const uint8_t* mzHeader);

}  // namespace archive
