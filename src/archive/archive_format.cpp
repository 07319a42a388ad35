#include "archive/archive_format.h"

#include "util/dos_device_names.h"

namespace archive {

namespace {

// The dot is refused here, so Component alone decides where one may stand. Codes from 0x80 up and
// lower-case letters pass.
bool NameChar(uint8_t ch) {
    if (ch <= ' ' || ch == 0x7F) {
        return false;
    }
    for (const char* forbidden = "\"*+,./:;<=>?[\\]|"; *forbidden != 0; ++forbidden) {
        if (ch == static_cast<uint8_t>(*forbidden)) {
            return false;
        }
    }
    return true;
}

// An 8.3 component from at up to end or a backslash; returns where it ends, or nullptr when it
// is not one.
const char* Component(const char* at, const char* end) {
    const char* const base = at;
    while (at != end && NameChar(static_cast<uint8_t>(*at))) {
        ++at;
    }
    if (at == base || at - base > 8) {
        return nullptr;
    }
    if (at != end && *at == '.') {
        const char* const extension = ++at;
        while (at != end && NameChar(static_cast<uint8_t>(*at))) {
            ++at;
        }
        if (at == extension || at - extension > 3) {
            return nullptr;
        }
    }
    return at;
}

// Where the field's text ends: its terminator, or nullptr when it holds none.
const char* End(const char* text, int size) {
    for (const char* at = text; at != text + size; ++at) {
        if (*at == 0) {
            return at;
        }
    }
    return nullptr;
}

// A name of a DOS device (CON.CFG, AUX\DATA.TXT) could never be unpacked: DOS would write the
// file to the device. Out of line, the DOS program's smaller.
[[gnu::noinline]] bool NamesDevice(const FileHeader& header) {
    return dos_devices::IsDeviceName(header.name) || dos_devices::HasDeviceName(header.directory);
}

}  // namespace

bool ValidArchiveHeader(const ArchiveHeader& header) {
    // The signature as one little-endian word: one comparison.
    constexpr uint32_t SignatureWord = Signature[0] | Signature[1] << 8 | Signature[2] << 16 |
                                       static_cast<uint32_t>(Signature[3]) << 24;
    uint32_t signature = 0;
    __builtin_memcpy(&signature, header.signature, sizeof signature);
    return signature == SignatureWord && header.version - 1u < FormatVersion &&
           header.positionBits <= 4 &&
           header.literalContextBits + header.literalPositionBits <= MaxLiteralBits &&
           header.dictionarySize != 0 && header.dictionarySize <= MaxDictionarySize;
}

bool ValidFileHeader(const FileHeader& header, uint8_t version) {
    const char* const nameEnd = End(header.name, sizeof header.name);
    if (nameEnd == nullptr || nameEnd == header.name ||
        Component(header.name, nameEnd) != nameEnd) {
        return false;
    }
    const char* const directoryEnd = End(header.directory, sizeof header.directory);
    if (directoryEnd == nullptr || NamesDevice(header)) {
        return false;
    }
    // Components, each but the last followed by one backslash.
    for (const char* at = header.directory; at != directoryEnd;) {
        at = Component(at, directoryEnd);
        if (at == nullptr || (at != directoryEnd && (*at++ != '\\' || at == directoryEnd))) {
            return false;
        }
    }
    if (header.method == MethodStored) {
        return header.packedSize == header.size;
    }
    return header.method == MethodLzma || (header.method == MethodSolid && version >= 2);
}

uint32_t PayloadOffset(const uint8_t* mzHeader) {
    if (mzHeader[0] != 'M' || mzHeader[1] != 'Z') {
        return 0;
    }
    const uint32_t lastPage = mzHeader[2] | static_cast<uint32_t>(mzHeader[3]) << 8;
    const uint32_t pages = mzHeader[4] | static_cast<uint32_t>(mzHeader[5]) << 8;
    // Either value would make the subtraction below wrap.
    if (pages == 0 || lastPage >= 512) {
        return 0;
    }
    // A last page of 0 means a full one. 3 pages with 100 bytes in the last give 1536 - 412 =
    // 1124.
    return pages * 512 - (lastPage != 0 ? 512 - lastPage : 0);
}

}  // namespace archive
