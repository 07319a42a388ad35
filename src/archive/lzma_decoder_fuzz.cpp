// The decoder alone on arbitrary packed bytes: a method byte (stored, LZMA, a solid stream's
// first piece, or one no decoder knows), a properties byte, three bytes of
// unpacked size, a byte that sets how many bytes each read of the source gives, then the packed
// stream. It always ends, gives the sink no more than the size, reads exactly the packed bytes
// (so that the next file's header follows), and gives the whole size whenever it says it is done.
// The decoder as built, with its hand-written code, gives the same bytes and the same verdict as
// the portable one.
#include <memory>
#include <vector>

#include "archive/lzma_decoder.h"
#include "fuzz_input.h"

namespace {

struct Source {
    const std::string* packed;
    size_t at;
    uint16_t piece;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t method = input.Byte() % 4;
    const uint8_t bits = input.Byte();
    archive::LzmaProperties properties{static_cast<uint8_t>(bits % 4), 0,
                                       static_cast<uint8_t>((bits >> 2) % 5),
                                       archive::MaxDictionarySize};
    properties.literalPositionBits =
        static_cast<uint8_t>((bits >> 5) % (archive::MaxLiteralBits + 1 - properties.literalContextBits));
    uint32_t unpacked = input.Byte();
    unpacked |= static_cast<uint32_t>(input.Byte()) << 8;
    unpacked |= static_cast<uint32_t>(input.Byte() & 0x03) << 16;
    const uint16_t piece = static_cast<uint16_t>(1 + input.Byte() * 16);
    const std::string packed = input.Rest();

    struct Run {
        archive::DecodeResult result;
        std::vector<uint8_t> out;
        size_t read;
    };
    const auto decode = [&](auto decodeFile) {
        Source source{&packed, 0, piece};
        const archive::ByteSource reader{
            [](void* context, uint8_t* buffer, uint16_t count) -> uint16_t {
                auto& s = *static_cast<Source*>(context);
                size_t n = count < s.piece ? count : s.piece;
                if (n > s.packed->size() - s.at) {
                    n = s.packed->size() - s.at;
                }
                for (size_t i = 0; i < n; ++i) {
                    buffer[i] = static_cast<uint8_t>((*s.packed)[s.at + i]);
                }
                s.at += n;
                return static_cast<uint16_t>(n);
            },
            &source};
        std::vector<uint8_t> out;
        const archive::ByteSink writer{[](void* context, const uint8_t* bytes, uint16_t count) {
                                           auto& o = *static_cast<std::vector<uint8_t>*>(context);
                                           o.insert(o.end(), bytes, bytes + count);
                                           return true;
                                       },
                                       &out};
        auto decoder = std::make_unique<archive::Decoder>();
        const archive::DecodeResult result =
            decodeFile(*decoder, properties, method, static_cast<uint32_t>(packed.size()), unpacked,
                       reader, writer);
        return Run{result, std::move(out), source.at};
    };
    const Run built = decode(archive::DecodeFile);
    FUZZ_CHECK(built.result == archive::DecodeResult::Done ||
               built.result == archive::DecodeResult::Damaged);
    FUZZ_CHECK(built.out.size() <= unpacked);
    FUZZ_CHECK(built.result != archive::DecodeResult::Done || built.out.size() == unpacked);
    FUZZ_CHECK(built.read == packed.size());
    const Run portable = decode(archive::portable::DecodeFile);
    FUZZ_CHECK(portable.result == built.result);
    FUZZ_CHECK(portable.out == built.out);
    return 0;
}
