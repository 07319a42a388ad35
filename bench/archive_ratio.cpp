// archive_ratio FILE...: the packed sizes of the files, each packed alone as setup86 pack does,
// by the methods the archive format could use: raw LZMA at preset 9e with the 32 KB dictionary
// of our DOS decoder and with the larger ones a far-memory dictionary would allow, and deflate
// by libdeflate at its highest level. Prints one line per method: name, total bytes.
#include <libdeflate.h>
#include <lzma.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<unsigned char> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file that does not get smaller is stored, as in the archive.
size_t Lzma(const std::vector<unsigned char>& bytes, uint32_t dictionary) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 9 | LZMA_PRESET_EXTREME);
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(bytes.size());
    options.ext_size_high = 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<unsigned char> out(bytes.size() * 2 + 1024);
    size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, bytes.data(), bytes.size(), out.data(), &written,
                               out.size()) != LZMA_OK) {
        return bytes.size();
    }
    return std::min(written, bytes.size());
}

size_t Deflate(const std::vector<unsigned char>& bytes) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    std::vector<unsigned char> out(libdeflate_deflate_compress_bound(compressor, bytes.size()));
    const size_t written =
        libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    return written == 0 ? bytes.size() : std::min(written, bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t dictionaries[] = {32768, 65536, 1u << 20};
    size_t lzma[3] = {0, 0, 0};
    size_t deflate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<unsigned char> bytes = Read(argv[i]);
        for (int d = 0; d < 3; ++d) {
            lzma[d] += Lzma(bytes, dictionaries[d]);
        }
        deflate += Deflate(bytes);
    }
    std::printf("lzma-32k %zu\nlzma-64k %zu\nlzma-1m %zu\ndeflate-12 %zu\n", lzma[0], lzma[1],
                lzma[2], deflate);
    return 0;
}
