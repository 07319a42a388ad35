#include "archive/lzma_decoder.h"

#include "archive/decoder_build.h"
#include "archive/decoder_io.h"
#include "archive/lzma_symbols.h"

namespace ARCHIVE_DECODER_NAMESPACE {

namespace {

// An empty dictionary: what came out so far goes to the sink first, and the byte before the
// first reads as 0, for the first literal's context.
[[gnu::noinline]] void ResetDictionary(Decoder& decoder, Output& out) {
    SolidStream& stream = decoder.solid;
    if (out.from != stream.at) {
        out.WriteWindow(decoder.window, stream.at);
    }
    stream.at = 0;
    out.from = 0;
    stream.filled = 0;
    decoder.window[WindowMask] = 0;
}

// A file of one raw LZMA stream: model, state and window start afresh.
DecodeResult DecodeLzma(Decoder& decoder, const LzmaProperties& properties, Input& in, Output& out,
                        uint32_t size) {
    ResetDictionary(decoder, out);
    ResetState(decoder);
    in.next = in.Refill(in.end);
    return DecodeSymbols(decoder, properties, in, out, size);
}

// Copies count bytes of the packed file into the window, as an uncompressed chunk does.
DecodeResult CopyChunk(Decoder& decoder, Input& in, Output& out, uint32_t count) {
    SolidStream& stream = decoder.solid;
    uint32_t at = stream.at;
    const uint32_t total = stream.filled + count;
    while (count != 0) {
        if (!in.Ready() || in.next == in.end) {
            return DecodeResult::Damaged;
        }
        uint32_t piece = static_cast<uint32_t>(in.end - in.next);
        if (piece > count) {
            piece = count;
        }
        if (piece > WindowSize - at) {
            piece = WindowSize - at;
        }
        CopyForward(decoder.window + at, in.next, piece);
        in.next += piece;
        count -= piece;
        at = (at + piece) & WindowMask;
        if (at == 0) {
            out.WriteWindow(decoder.window, 0);
            if (out.failed) {
                return DecodeResult::SinkFailed;
            }
        }
    }
    stream.at = static_cast<uint16_t>(at);
    stream.filled = total < WindowSize ? total : WindowSize;
    return DecodeResult::Done;
}

// Properties from their LZMA2 byte, (pb * 5 + lp) * 9 + lc; false when this decoder cannot take
// them.
bool SetProperties(LzmaProperties& properties, uint8_t bits) {
    properties.literalContextBits = static_cast<uint8_t>(bits % 9);
    bits = static_cast<uint8_t>(bits / 9);
    properties.literalPositionBits = static_cast<uint8_t>(bits % 5);
    properties.positionBits = static_cast<uint8_t>(bits / 5);
    return properties.literalContextBits + properties.literalPositionBits <= MaxLiteralBits &&
           properties.positionBits <= 4;
}

// A file's piece of the solid stream: LZMA2 chunks, each a control byte and its sizes, then
// either bytes to copy (control 1 or 2) or a range-coded run (0x80 and above). The chunks must
// give exactly size bytes and end with the packed bytes.
DecodeResult DecodeSolid(Decoder& decoder, Input& in, Output& out, uint32_t size) {
    SolidStream& stream = decoder.solid;
    in.next = in.Refill(in.end);
    while (size != 0) {
        // Behind the file's last byte the buffer reads zeros, so the header is read first and
        // checked after.
        if (!in.Ready()) {
            return DecodeResult::Damaged;
        }
        const uint8_t* header = in.next;
        const uint8_t control = header[0];
        const bool copy = control < 0x80;
        const uint32_t count = ((copy ? 0 : (control & 0x1Fu) << 16) |
                                static_cast<uint16_t>(header[1] << 8 | header[2])) +
                               1;
        // What the chunk resets: 1 the state, 2 also the properties, 3 also the dictionary.
        const uint8_t reset = copy ? (control == 1 ? 3 : 0) : (control >> 5) & 3;
        in.next += copy ? 3 : 5;
        if (reset == 3) {
            ResetDictionary(decoder, out);
            stream.started = true;
        }
        if (!copy && reset >= 2) {
            if (!SetProperties(stream.properties, *in.next++)) {
                return DecodeResult::Damaged;
            }
            stream.modelReady = true;
        }
        if ((copy && control - 1u > 1) || in.next > in.end || !stream.started || count > size ||
            (!copy && !stream.modelReady)) {
            return DecodeResult::Damaged;
        }
        size -= count;
        if (copy) {
            const DecodeResult copied = CopyChunk(decoder, in, out, count);
            if (copied != DecodeResult::Done) {
                return copied;
            }
            continue;
        }
        const uint32_t packed = static_cast<uint16_t>(header[3] << 8 | header[4]) + 1u;
        if (reset >= 1) {
            ResetState(decoder);
        }
        const uint32_t begin = in.Place(in.next);
        const DecodeResult decoded = DecodeSymbols(decoder, stream.properties, in, out, count);
        if (decoded != DecodeResult::Done) {
            return decoded;
        }
        const uint32_t used = in.Place(in.next) - begin;
        if (used > packed || !in.Pass(packed - used)) {
            return DecodeResult::Damaged;
        }
    }
    // The piece ends with its last chunk.
    return in.next == in.end && in.left == 0 ? DecodeResult::Done : DecodeResult::Damaged;
}

}  // namespace

DecodeResult DecodeFile(Decoder& decoder, const LzmaProperties& properties, uint8_t method,
                        uint32_t packedSize, uint32_t size, const ByteSource& source,
                        const ByteSink& sink) {
    Input in{&source, decoder.input, decoder.input, decoder.input, packedSize, 0, decoder.input};
    Output out{&sink, false, decoder.solid.at};
    DecodeResult result = DecodeResult::Done;
    if (method == MethodLzma) {
        result = DecodeLzma(decoder, properties, in, out, size);
    } else if (method == MethodSolid) {
        decoder.solid.properties.dictionarySize = properties.dictionarySize;
        result = DecodeSolid(decoder, in, out, size);
    } else if (method == MethodStored && packedSize == size) {
        for (uint32_t copied = 0; copied < size && !out.failed;) {
            (void)in.Refill(in.end);
            const auto got = static_cast<uint16_t>(in.end - in.buffer);
            if (got == 0) {
                result = DecodeResult::Damaged;
                break;
            }
            out.Write(in.buffer, got);
            copied += got;
        }
    } else {
        result = DecodeResult::Damaged;
    }
    // What came out before damage goes to the sink too: in one stream of many files, it tells
    // the file that the damage lies in.
    if (result != DecodeResult::SinkFailed && method != MethodStored &&
        out.from != decoder.solid.at) {
        out.WriteWindow(decoder.window, decoder.solid.at);
    }
    in.SkipRest();
    if (out.failed) {
        return DecodeResult::SinkFailed;
    }
    return result;
}

}  // namespace ARCHIVE_DECODER_NAMESPACE
