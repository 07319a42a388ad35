#include "archive/archive_format.h"

#include "util/dos_device_names.h"

namespace archive {

namespace {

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

// An 8.3 component from text[from] up to the end or a backslash; returns the index after it,
// or -1 when it is not one.
int Component(const char* text, int from, int size) {
    int i = from;
    int base = 0;
    while (i < size && NameChar(static_cast<uint8_t>(text[i]))) {
        ++i;
        ++base;
    }
    if (base == 0 || base > 8) {
        return -1;
    }
    if (i < size && text[i] == '.') {
        ++i;
        int extension = 0;
        while (i < size && NameChar(static_cast<uint8_t>(text[i]))) {
            ++i;
            ++extension;
        }
        if (extension == 0 || extension > 3) {
            return -1;
        }
    }
    return i;
}

// The zero-terminated length, or -1 when the field holds no terminator.
int Length(const char* text, int size) {
    for (int i = 0; i < size; ++i) {
        if (text[i] == 0) {
            return i;
        }
    }
    return -1;
}

// A name of a DOS device (CON.CFG, AUX\DATA.TXT) could never be unpacked: DOS would write the
// file to the device. Out of line, the DOS program's smaller.
[[gnu::noinline]] bool NamesDevice(const FileHeader& header) {
    return dos_devices::IsDeviceName(header.name) || dos_devices::HasDeviceName(header.directory);
}

}  // namespace

bool ValidArchiveHeader(const ArchiveHeader& header) {
    for (int i = 0; i < 4; ++i) {
        if (header.signature[i] != Signature[i]) {
            return false;
        }
    }
    return header.version - 1u < FormatVersion && header.positionBits <= 4 &&
           header.literalContextBits + header.literalPositionBits <= MaxLiteralBits &&
           header.dictionarySize != 0 && header.dictionarySize <= MaxDictionarySize;
}

bool ValidFileHeader(const FileHeader& header, uint8_t version) {
    const int nameLength = Length(header.name, sizeof header.name);
    if (nameLength <= 0 || Component(header.name, 0, nameLength) != nameLength) {
        return false;
    }
    const int directoryLength = Length(header.directory, sizeof header.directory);
    if (directoryLength < 0 || NamesDevice(header)) {
        return false;
    }
    for (int i = 0; i < directoryLength;) {
        i = Component(header.directory, i, directoryLength);
        if (i < 0 ||
            (i < directoryLength && (header.directory[i] != '\\' || i + 1 == directoryLength))) {
            return false;
        }
        i += i < directoryLength ? 1 : 0;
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
    if (pages == 0 || lastPage >= 512) {
        return 0;
    }
    return pages * 512 - (lastPage != 0 ? 512 - lastPage : 0);
}

}  // namespace archive
