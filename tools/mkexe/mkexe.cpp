// Turns the linked INSTALL.EXE image (an ELF file of two segments: .text from offset 0, .data
// from offset 0 of its own paragraph-aligned segment, then .bss) into an MZ executable whose
// stack of the given size follows the .bss in the data segment. The code needs no relocations: the
// loader puts the data segment in SS, and the start-up code takes DS and ES from there.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Elf {
    std::vector<unsigned char> bytes;
    std::map<std::string, std::vector<unsigned char>> sections;
    std::map<std::string, uint32_t> symbols;
};

template <typename T>
T At(const std::vector<unsigned char>& bytes, size_t offset) {
    if (offset + sizeof(T) > bytes.size()) {
        throw std::runtime_error("truncated ELF file");
    }
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

Elf ReadElf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf elf;
    elf.bytes.assign(std::istreambuf_iterator<char>(in), {});
    const auto& b = elf.bytes;
    if (b.size() < 52 || std::memcmp(b.data(),
                                     "\x7F"
                                     "ELF\x01",
                                     5) != 0) {
        throw std::runtime_error(path + " is not a 32-bit ELF file");
    }
    const uint32_t sectionTable = At<uint32_t>(b, 32);
    const uint16_t sectionSize = At<uint16_t>(b, 46);
    const uint16_t sectionCount = At<uint16_t>(b, 48);
    const uint16_t namesIndex = At<uint16_t>(b, 50);
    auto header = [&](int i) { return sectionTable + static_cast<size_t>(i) * sectionSize; };
    const uint32_t names = At<uint32_t>(b, header(namesIndex) + 16);
    uint32_t symbolTable = 0, symbolSize = 0, stringTable = 0;
    for (int i = 0; i < sectionCount; ++i) {
        const std::string name(
            reinterpret_cast<const char*>(b.data() + names + At<uint32_t>(b, header(i))));
        const uint32_t type = At<uint32_t>(b, header(i) + 4);
        const uint32_t offset = At<uint32_t>(b, header(i) + 16);
        const uint32_t size = At<uint32_t>(b, header(i) + 20);
        if (type == 1) {  // program bits
            elf.sections[name].assign(b.begin() + offset, b.begin() + offset + size);
        } else if (type == 2) {  // symbol table
            symbolTable = offset;
            symbolSize = size;
            stringTable = At<uint32_t>(b, header(At<uint32_t>(b, header(i) + 24)) + 16);
        }
    }
    for (uint32_t s = symbolTable; s + 16 <= symbolTable + symbolSize; s += 16) {
        const std::string name(
            reinterpret_cast<const char*>(b.data() + stringTable + At<uint32_t>(b, s)));
        elf.symbols[name] = At<uint32_t>(b, s + 4);
    }
    return elf;
}

uint32_t Symbol(const Elf& elf, const char* name) {
    auto found = elf.symbols.find(name);
    if (found == elf.symbols.end()) {
        throw std::runtime_error(std::string("the image has no symbol ") + name);
    }
    return found->second;
}

void Put16(std::vector<unsigned char>& out, size_t offset, uint32_t value) {
    if (value > 0xFFFF) {
        throw std::runtime_error("a header field does not fit in 16 bits");
    }
    out[offset] = static_cast<unsigned char>(value & 0xFF);
    out[offset + 1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mkexe IMAGE.ELF OUT.EXE STACK_BYTES\n";
        return 2;
    }
    try {
        const Elf elf = ReadElf(argv[1]);
        const std::vector<unsigned char>& text = elf.sections.at(".text");
        const std::vector<unsigned char> none;
        const auto data = elf.sections.count(".data") ? elf.sections.at(".data") : none;
        const uint32_t dataLoad = Symbol(elf, "__data_load");
        const uint32_t stackTop = (Symbol(elf, "__bss_end") + std::stoul(argv[3]) + 15) & ~15u;
        // The start-up code takes the top of the stack from SP, so SP may not wrap to 0.
        if (text.size() > 0x10000 || stackTop > 0xFFF0 || dataLoad % 16 != 0) {
            throw std::runtime_error("the code or the data outgrow their 64 KB segments");
        }
        std::vector<unsigned char> image(dataLoad + data.size(), 0);
        std::memcpy(image.data(), text.data(), text.size());
        std::memcpy(image.data() + dataLoad, data.data(), data.size());
        constexpr uint32_t HeaderSize = 32;
        const uint32_t fileSize = HeaderSize + static_cast<uint32_t>(image.size());
        // Memory beyond the image: the rest of the data segment, bss and stack.
        const uint32_t extra = (stackTop - static_cast<uint32_t>(data.size()) + 15) / 16;
        std::vector<unsigned char> header(HeaderSize, 0);
        header[0] = 'M';
        header[1] = 'Z';
        Put16(header, 2, fileSize % 512);
        Put16(header, 4, (fileSize + 511) / 512);
        Put16(header, 6, 0);
        Put16(header, 8, HeaderSize / 16);
        Put16(header, 10, extra);
        Put16(header, 12, extra);
        Put16(header, 14, dataLoad / 16);
        Put16(header, 16, stackTop);
        Put16(header, 20, Symbol(elf, "_start"));
        Put16(header, 22, 0);
        Put16(header, 24, 0x1C);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()),
                  static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        if (!out) {
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
        std::cout << argv[2] << ": " << fileSize << " bytes, code " << text.size() << ", data "
                  << data.size() << ", data segment in memory " << stackTop << "\n";
    } catch (const std::exception& error) {
        std::cerr << "mkexe: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
