#include "uninstaller_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "archive/crc32.h"

namespace {

uint32_t Crc(const std::string& bytes) {
    static archive::Crc32Table table;
    archive::MakeCrc32Table(table);
    return archive::UpdateCrc32(table, 0, reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint16_t>(bytes.size()));
}

void PutLittleEndian(std::vector<unsigned char>& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xFF));
    }
}

}  // namespace

std::string UninstallRecord(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    char end[16];
    std::snprintf(end, sizeof end, "END %08X\r\n", Crc(text));
    return text + end;
}

std::vector<unsigned char> UninstallerProgram(const std::string& title, const std::string& id,
                                              const std::vector<ProductFile>& files) {
    std::ifstream in(UNINSTALLER_PROGRAM, std::ios::binary);
    std::vector<unsigned char> program(std::istreambuf_iterator<char>(in), {});
    const std::string marker = "\x08INSTUNI1";
    const auto at = std::search(program.begin(), program.end(), marker.begin(), marker.end());
    if (at == program.end()) {
        throw std::runtime_error(std::string("no uninstaller's block in ") + UNINSTALLER_PROGRAM);
    }
    // The title after the start marker, the id after the title.
    const auto put = [&at](long offset, const std::string& text) {
        at[offset] = static_cast<unsigned char>(text.size());
        std::copy(text.begin(), text.end(), at + offset + 1);
    };
    put(9, title);
    put(40, id);
    const std::string listMarker = "UNILIST1";
    program.insert(program.end(), listMarker.begin(), listMarker.end());
    PutLittleEndian(program, static_cast<uint32_t>(files.size()), 2);
    for (const ProductFile& file : files) {
        program.push_back(static_cast<unsigned char>(file.entry));
        PutLittleEndian(program, static_cast<uint32_t>(file.bytes.size()), 4);
        PutLittleEndian(program, Crc(file.bytes), 4);
        program.push_back(static_cast<unsigned char>(file.name.size()));
        program.insert(program.end(), file.name.begin(), file.name.end());
    }
    return program;
}
