#include "archive/lzma_decoder.h"

namespace archive {

namespace {

constexpr uint32_t WindowMask = MaxDictionarySize - 1;
static_assert((MaxDictionarySize & WindowMask) == 0, "the window wraps by a mask");

constexpr uint16_t ProbabilityOne = 1 << 11;
constexpr int MoveBits = 5;
constexpr uint32_t TopValue = 1u << 24;
constexpr uint32_t EndMarker = 0xFFFFFFFFu;

// The packed bytes of one file, fetched from the source in buffer-sized pieces but never past
// the file's packed size.
struct Input {
    const ByteSource* source;
    uint8_t* buffer;
    uint16_t next;
    uint16_t end;
    uint32_t left;  // packed bytes not yet fetched
    bool overrun;   // a byte was wanted past the end

    uint8_t Byte() {
        if (next == end) {
            Fill();
            if (next == end) {
                overrun = true;
                return 0;
            }
        }
        return buffer[next++];
    }

    void Fill() {
        next = 0;
        end = 0;
        if (left == 0) {
            return;
        }
        const uint16_t want =
            left < InputBufferSize ? static_cast<uint16_t>(left) : InputBufferSize;
        end = source->read(source->context, buffer, want);
        if (end > want) {
            end = 0;
        }
        left -= end;
        if (end == 0) {
            left = 0;
        }
    }

    // Reads and drops what is left of the file's packed bytes.
    void SkipRest() {
        while (left != 0) {
            Fill();
        }
        next = end;
    }
};

struct RangeDecoder {
    Input* in;
    uint32_t range;
    uint32_t code;
    bool corrupted;

    void Start() {
        corrupted = in->Byte() != 0;
        range = 0xFFFFFFFFu;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            code = code << 8 | in->Byte();
        }
        if (code == range) {
            corrupted = true;
        }
    }

    void Normalize() {
        if (range < TopValue) {
            range <<= 8;
            code = code << 8 | in->Byte();
        }
    }

    uint32_t Bit(uint16_t& probability) {
        const uint32_t bound = (range >> 11) * probability;
        uint32_t bit;
        if (code < bound) {
            range = bound;
            probability =
                static_cast<uint16_t>(probability + ((ProbabilityOne - probability) >> MoveBits));
            bit = 0;
        } else {
            range -= bound;
            code -= bound;
            probability = static_cast<uint16_t>(probability - (probability >> MoveBits));
            bit = 1;
        }
        Normalize();
        return bit;
    }

    // Bits of equal probability, the highest first.
    uint32_t DirectBits(int count) {
        uint32_t result = 0;
        do {
            range >>= 1;
            code -= range;
            const uint32_t mask = 0u - (code >> 31);
            code += range & mask;
            if (code == range) {
                corrupted = true;
            }
            Normalize();
            result = (result << 1) + (mask + 1);
        } while (--count != 0);
        return result;
    }

    // A symbol of count bits through a tree of probabilities indexed from 1.
    uint32_t Tree(uint16_t* probabilities, int count) {
        uint32_t m = 1;
        for (int i = 0; i < count; ++i) {
            m = (m << 1) + Bit(probabilities[m]);
        }
        return m - (1u << count);
    }

    // The same with the lowest bit first.
    uint32_t ReverseTree(uint16_t* probabilities, int count) {
        uint32_t m = 1;
        uint32_t symbol = 0;
        for (int i = 0; i < count; ++i) {
            const uint32_t bit = Bit(probabilities[m]);
            m = (m << 1) + bit;
            symbol |= bit << i;
        }
        return symbol;
    }

    // A match length less 2.
    uint32_t Length(LzmaLengthModel& model, uint32_t posState) {
        if (Bit(model.choice) == 0) {
            return Tree(model.low[posState], 3);
        }
        if (Bit(model.choice2) == 0) {
            return 8 + Tree(model.mid[posState], 3);
        }
        return 16 + Tree(model.high, 8);
    }

    // A match distance less 1, for a length less 2; EndMarker for the end mark.
    uint32_t Distance(LzmaModel& model, uint32_t length) {
        const uint32_t lengthState = length < 3 ? length : 3;
        const uint32_t slot = Tree(model.posSlot[lengthState], 6);
        if (slot < 4) {
            return slot;
        }
        const int directBits = static_cast<int>((slot >> 1) - 1);
        uint32_t distance = (2 | (slot & 1)) << directBits;
        if (slot < 14) {
            return distance + ReverseTree(model.specPos + distance - slot, directBits);
        }
        distance += DirectBits(directBits - 4) << 4;
        return distance + ReverseTree(model.align, 4);
    }
};

// Unpacked bytes collect in the window, which goes to the sink each time it fills and at the
// end; a match reaches back into it as the dictionary.
struct Output {
    const ByteSink* sink;
    uint8_t* window;
    uint32_t position;  // bytes put so far
    uint32_t flushed;   // bytes given to the sink so far
    bool failed;

    void Put(uint8_t byte) {
        window[position & WindowMask] = byte;
        ++position;
        if ((position & WindowMask) == 0) {
            Flush();
        }
    }

    uint8_t Back(uint32_t distance) const { return window[(position - distance - 1) & WindowMask]; }

    void Flush() {
        const uint32_t start = flushed & WindowMask;
        const uint32_t count = position - flushed;
        if (count != 0 && !failed &&
            !sink->write(sink->context, window + start, static_cast<uint16_t>(count))) {
            failed = true;
        }
        flushed = position;
    }
};

void ResetModel(LzmaModel& model) {
    uint16_t* probability = &model.isMatch[0][0];
    const uint16_t* end = probability + sizeof model / sizeof(uint16_t);
    while (probability != end) {
        *probability++ = ProbabilityOne / 2;
    }
}

DecodeResult DecodeLzma(Decoder& decoder, const LzmaProperties& properties, Input& in, Output& out,
                        uint32_t size) {
    LzmaModel& model = decoder.model;
    ResetModel(model);
    RangeDecoder rc{&in, 0, 0, false};
    rc.Start();
    const uint32_t posMask = (1u << properties.positionBits) - 1;
    const uint32_t literalPosMask = (1u << properties.literalPositionBits) - 1;
    const int lc = properties.literalContextBits;
    uint32_t rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
    uint32_t state = 0;
    while (out.position < size && !rc.corrupted && !in.overrun && !out.failed) {
        const uint32_t posState = out.position & posMask;
        if (rc.Bit(model.isMatch[state][posState]) == 0) {
            const uint32_t previous = out.position != 0 ? out.Back(0) : 0;
            uint16_t* probabilities =
                model.literal[((out.position & literalPosMask) << lc) + (previous >> (8 - lc))];
            uint32_t symbol = 1;
            if (state >= 7) {
                uint32_t matchByte = out.Back(rep0);
                do {
                    const uint32_t matchBit = (matchByte >> 7) & 1;
                    matchByte <<= 1;
                    const uint32_t bit = rc.Bit(probabilities[((1 + matchBit) << 8) + symbol]);
                    symbol = symbol << 1 | bit;
                    if (matchBit != bit) {
                        break;
                    }
                } while (symbol < 0x100);
            }
            while (symbol < 0x100) {
                symbol = symbol << 1 | rc.Bit(probabilities[symbol]);
            }
            out.Put(static_cast<uint8_t>(symbol));
            state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
            continue;
        }
        uint32_t length;
        if (rc.Bit(model.isRep[state]) != 0) {
            if (out.position == 0) {
                return DecodeResult::Damaged;
            }
            if (rc.Bit(model.isRepG0[state]) == 0) {
                if (rc.Bit(model.isRep0Long[state][posState]) == 0) {
                    state = state < 7 ? 9 : 11;
                    out.Put(out.Back(rep0));
                    continue;
                }
            } else {
                uint32_t distance;
                if (rc.Bit(model.isRepG1[state]) == 0) {
                    distance = rep1;
                } else {
                    if (rc.Bit(model.isRepG2[state]) == 0) {
                        distance = rep2;
                    } else {
                        distance = rep3;
                        rep3 = rep2;
                    }
                    rep2 = rep1;
                }
                rep1 = rep0;
                rep0 = distance;
            }
            length = rc.Length(model.repLength, posState);
            state = state < 7 ? 8 : 11;
        } else {
            rep3 = rep2;
            rep2 = rep1;
            rep1 = rep0;
            length = rc.Length(model.length, posState);
            state = state < 7 ? 7 : 10;
            rep0 = rc.Distance(model, length);
            // The end mark, a distance beyond the dictionary or beyond what came out so far:
            // none is possible before the file's last byte in an intact stream.
            if (rep0 == EndMarker || rep0 >= properties.dictionarySize || rep0 >= out.position) {
                return DecodeResult::Damaged;
            }
        }
        length += 2;
        if (length > size - out.position) {
            return DecodeResult::Damaged;
        }
        for (; length != 0; --length) {
            out.Put(out.Back(rep0));
        }
    }
    return rc.corrupted || in.overrun ? DecodeResult::Damaged : DecodeResult::Done;
}

}  // namespace

DecodeResult DecodeFile(Decoder& decoder, const LzmaProperties& properties, uint8_t method,
                        uint32_t packedSize, uint32_t size, const ByteSource& source,
                        const ByteSink& sink) {
    Input in{&source, decoder.input, 0, 0, packedSize, false};
    Output out{&sink, decoder.window, 0, 0, false};
    DecodeResult result = DecodeResult::Done;
    if (method == MethodLzma) {
        result = DecodeLzma(decoder, properties, in, out, size);
    } else if (method == MethodStored && packedSize == size) {
        while (out.position < size && !in.overrun && !out.failed) {
            out.Put(in.Byte());
        }
        result = in.overrun ? DecodeResult::Damaged : DecodeResult::Done;
    } else {
        result = DecodeResult::Damaged;
    }
    if (result == DecodeResult::Done) {
        out.Flush();
    }
    in.SkipRest();
    if (out.failed) {
        return DecodeResult::SinkFailed;
    }
    return result;
}

}  // namespace archive
