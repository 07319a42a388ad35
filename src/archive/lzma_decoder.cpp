#include "archive/lzma_decoder.h"

namespace archive {

namespace {

// The window holds the last 32 KB that came out; a position in it fits 16 bits.
constexpr uint16_t WindowSize = static_cast<uint16_t>(MaxDictionarySize);
constexpr uint16_t WindowMask = WindowSize - 1;
static_assert(MaxDictionarySize == 32768, "the window is the largest power of two 16 bits take");

constexpr uint16_t ProbabilityOne = 1 << 11;
constexpr int MoveBits = 5;
constexpr uint32_t TopValue = 1u << 24;
constexpr uint32_t EndMarker = 0xFFFFFFFFu;

// The packed bytes of one file, fetched from the source into the buffer but never past the
// file's packed size. The decoder reads up to InputMargin bytes between two looks at the limit;
// behind the file's last byte the buffer holds as many zeros, so a damaged stream that wants
// more bytes than there are reads zeros, and is stopped at the next look.
struct Input {
    const ByteSource* source;
    uint8_t* buffer;
    const uint8_t* end;    // after the last byte fetched
    const uint8_t* limit;  // the decoder refills before it reads past this
    uint32_t left;         // packed bytes not yet fetched

    // Moves the bytes from next on to the start of the buffer and fetches more behind them;
    // returns where next is now.
    [[gnu::noinline]] const uint8_t* Refill(const uint8_t* next) {
        uint16_t filled = 0;
        if (next < end) {
            filled = static_cast<uint16_t>(end - next);
            __builtin_memmove(buffer, next, filled);
        }
        while (left != 0 && filled < InputBufferSize) {
            const uint16_t room = static_cast<uint16_t>(InputBufferSize - filled);
            const uint16_t want = left < room ? static_cast<uint16_t>(left) : room;
            const uint16_t got = source->read(source->context, buffer + filled, want);
            if (got == 0 || got > want) {
                left = 0;
                break;
            }
            filled = static_cast<uint16_t>(filled + got);
            left -= got;
        }
        end = buffer + filled;
        if (left == 0) {
            for (uint16_t i = 0; i < InputMargin; ++i) {
                buffer[filled + i] = 0;
            }
            limit = end;
        } else {
            limit = end - InputMargin;
        }
        return buffer;
    }

    // Reads and drops what is left of the file's packed bytes.
    void SkipRest() {
        while (left != 0) {
            (void)Refill(end);
        }
    }
};

// Unpacked bytes collect in the window, which goes to the sink each time it fills and at the
// end; a match reaches back into it as the dictionary.
struct Output {
    const ByteSink* sink;
    bool failed;

    [[gnu::noinline]] void Write(const uint8_t* bytes, uint16_t count) {
        if (count != 0 && !failed && !sink->write(sink->context, bytes, count)) {
            failed = true;
        }
    }
};

// The range decoder. Its functions are always inlined into the one decoding loop, so that the
// range and the code stay in registers.
struct RangeDecoder {
    uint32_t range;
    uint32_t code;
    const uint8_t* next;
};

[[gnu::always_inline]] inline void Normalize(RangeDecoder& rc) {
    if (rc.range < TopValue) {
        rc.range <<= 8;
        rc.code = rc.code << 8 | *rc.next++;
    }
}

[[gnu::always_inline]] inline uint32_t Bit(RangeDecoder& rc, uint16_t& probability) {
    const uint16_t p = probability;
    const uint32_t bound = (rc.range >> 11) * p;
    if (rc.code < bound) {
        rc.range = bound;
        probability = static_cast<uint16_t>(probability + ((ProbabilityOne - p) >> MoveBits));
        Normalize(rc);
        return 0;
    }
    rc.range -= bound;
    rc.code -= bound;
    probability = static_cast<uint16_t>(probability - (p >> MoveBits));
    Normalize(rc);
    return 1;
}

// Bits of equal probability, the highest first.
[[gnu::always_inline]] inline uint32_t DirectBits(RangeDecoder& rc, int count) {
    uint32_t result = 0;
    do {
        rc.range >>= 1;
        rc.code -= rc.range;
        const uint32_t mask = 0u - (rc.code >> 31);
        rc.code += rc.range & mask;
        Normalize(rc);
        result = (result << 1) + (mask + 1);
    } while (--count != 0);
    return result;
}

// One bit of a tree of probabilities indexed from 1: the node m becomes m * 2 + the bit. The bit
// is never a value of its own, so that no branch of it costs more than the update.
[[gnu::always_inline]] inline void TreeBit(RangeDecoder& rc, uint16_t* probabilities, uint32_t& m) {
    uint16_t* const probability = probabilities + m;
    const uint32_t p = *probability;
    const uint32_t bound = (rc.range >> 11) * p;
    m += m;
    if (rc.code < bound) {
        rc.range = bound;
        *probability = static_cast<uint16_t>(p + ((ProbabilityOne - p) >> MoveBits));
    } else {
        rc.range -= bound;
        rc.code -= bound;
        *probability = static_cast<uint16_t>(p - (p >> MoveBits));
        ++m;
    }
    Normalize(rc);
}

// The same, with the node's probability walking along: the children of node m are m and m + 1
// places on, which saves adding the tree's start to each.
[[gnu::always_inline]] inline void NodeBit(RangeDecoder& rc, uint16_t*& node, uint32_t& m) {
    const uint32_t p = *node;
    const uint32_t bound = (rc.range >> 11) * p;
    if (rc.code < bound) {
        rc.range = bound;
        *node = static_cast<uint16_t>(p + ((ProbabilityOne - p) >> MoveBits));
        node += m;
        m += m;
    } else {
        rc.range -= bound;
        rc.code -= bound;
        *node = static_cast<uint16_t>(p - (p >> MoveBits));
        node += m + 1;
        m += m + 1;
    }
    Normalize(rc);
}

// A symbol of count bits through a tree of probabilities indexed from 1.
[[gnu::always_inline]] inline uint32_t Tree(RangeDecoder& rc, uint16_t* probabilities, int count) {
    uint32_t m = 1;
    for (int i = 0; i < count; ++i) {
        TreeBit(rc, probabilities, m);
    }
    return m - (1u << count);
}

// The same for the trees of almost every symbol, in straight code without the loop's steps.
template <int Count>
[[gnu::always_inline]] inline uint32_t ShortTree(RangeDecoder& rc, uint16_t* probabilities) {
    uint32_t m = 1;
#pragma GCC unroll 8
    for (int i = 0; i < Count; ++i) {
        TreeBit(rc, probabilities, m);
    }
    return m - (1u << Count);
}

// The same with the lowest bit first.
[[gnu::always_inline]] inline uint32_t ReverseTree(RangeDecoder& rc, uint16_t* probabilities,
                                                   int count) {
    uint32_t m = 1;
    uint32_t symbol = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t bit = Bit(rc, probabilities[m]);
        m = (m << 1) + bit;
        symbol |= bit << i;
    }
    return symbol;
}

// A match length less 2.
[[gnu::always_inline]] inline uint32_t Length(RangeDecoder& rc, LzmaLengthModel& model,
                                              uint32_t posState) {
    if (Bit(rc, model.choice) == 0) {
        return ShortTree<3>(rc, model.low[posState]);
    }
    if (Bit(rc, model.choice2) == 0) {
        return 8 + Tree(rc, model.mid[posState], 3);
    }
    return 16 + Tree(rc, model.high, 8);
}

// A match distance less 1, for a length less 2; EndMarker for the end mark.
[[gnu::always_inline]] inline uint32_t Distance(RangeDecoder& rc, LzmaModel& model,
                                                uint32_t length) {
    const uint32_t lengthState = length < 3 ? length : 3;
    const uint32_t slot = ShortTree<6>(rc, model.posSlot[lengthState]);
    if (slot < 4) {
        return slot;
    }
    const int directBits = static_cast<int>((slot >> 1) - 1);
    uint32_t distance = (2 | (slot & 1)) << directBits;
    if (slot < 14) {
        return distance + ReverseTree(rc, model.specPos + distance - slot, directBits);
    }
    distance += DirectBits(rc, directBits - 4) << 4;
    return distance + ReverseTree(rc, model.align, 4);
}

// Copies count bytes (at least one) a byte at a time from the first on, so that a source nearer
// than count repeats as a match should.
[[gnu::always_inline]] inline void CopyForward(uint8_t* to, const uint8_t* source, uint32_t count) {
    uint8_t* const end = to + count;
    do {
        *to++ = *source++;
    } while (to != end);
}

// The state that follows a literal in each state.
constexpr uint8_t StateAfterLiteral[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};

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
    uint8_t* const window = decoder.window;
    RangeDecoder rc{0xFFFFFFFFu, 0, in.Refill(in.end)};
    const bool badFirstByte = *rc.next++ != 0;
    for (int i = 0; i < 4; ++i) {
        rc.code = rc.code << 8 | *rc.next++;
    }
    if (badFirstByte || rc.code == rc.range || rc.next > in.end) {
        return DecodeResult::Damaged;
    }
    window[WindowMask] = 0;  // the byte before the first, for the first literal's context
    const uint32_t posMask = (1u << properties.positionBits) - 1;
    // A literal's probabilities: the lp low bits of its position above the lc high bits of the
    // byte before it, which are the bits of (position << 8 | byte before) >> (8 - lc).
    const int literalShift = 8 - properties.literalContextBits;
    const uint32_t literalMask =
        (1u << (properties.literalContextBits + properties.literalPositionBits)) - 1;
    uint32_t rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
    uint32_t state = 0;
    uint32_t left = size;  // bytes still to come
    uint32_t at = 0;       // where the next byte goes in the window
    while (left != 0) {
        if (rc.next >= in.limit) {
            if (in.left != 0) {
                rc.next = in.Refill(rc.next);
            } else if (rc.next > in.end) {
                return DecodeResult::Damaged;
            }
        }
        const uint32_t posState = at & posMask;
        uint32_t length;
        if (Bit(rc, model.isMatch[state][posState]) == 0) {
            const uint32_t context = at << 8 | window[(at - 1) & WindowMask];
            uint16_t* probabilities = model.literal[(context >> literalShift) & literalMask];
            uint32_t symbol = 1;
            if (state < 7) {
                // After a literal: the eight bits in straight code.
                uint16_t* node = probabilities + 1;
#pragma GCC unroll 8
                for (int i = 0; i < 8; ++i) {
                    NodeBit(rc, node, symbol);
                }
            } else {
                uint32_t matchByte = window[(at - rep0 - 1) & WindowMask];
                do {
                    // The match byte's next bit, at 0x100: it picks the second or third table.
                    matchByte <<= 1;
                    const uint32_t matchBit = matchByte & 0x100;
                    TreeBit(rc, probabilities + 0x100 + matchBit, symbol);
                    if (((symbol << 8 ^ matchBit) & 0x100) != 0) {
                        break;
                    }
                } while (symbol < 0x100);
            }
            while (symbol < 0x100) {
                TreeBit(rc, probabilities, symbol);
            }
            window[at] = static_cast<uint8_t>(symbol);
            at = (at + 1) & WindowMask;
            --left;
            state = StateAfterLiteral[state];
            if (at == 0) {
                out.Write(window, WindowSize);
                if (out.failed) {
                    return DecodeResult::SinkFailed;
                }
            }
        } else {
            // A repeated match of one byte (a short rep) reads no length.
            LzmaLengthModel* lengths = &model.length;
            const bool repeated = Bit(rc, model.isRep[state]) != 0;
            if (repeated) {
                if (left == size) {
                    return DecodeResult::Damaged;
                }
                lengths = &model.repLength;
                if (Bit(rc, model.isRepG0[state]) == 0) {
                    if (Bit(rc, model.isRep0Long[state][posState]) == 0) {
                        lengths = nullptr;
                    }
                } else {
                    uint32_t distance;
                    if (Bit(rc, model.isRepG1[state]) == 0) {
                        distance = rep1;
                    } else {
                        if (Bit(rc, model.isRepG2[state]) == 0) {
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
                state = lengths == nullptr ? (state < 7 ? 9 : 11) : (state < 7 ? 8 : 11);
            } else {
                rep3 = rep2;
                rep2 = rep1;
                rep1 = rep0;
                state = state < 7 ? 7 : 10;
            }
            length = lengths == nullptr ? 1 : 2 + Length(rc, *lengths, posState);
            if (!repeated) {
                rep0 = Distance(rc, model, length - 2);
                // The end mark, a distance beyond the dictionary or beyond what came out so
                // far: none is possible before the file's last byte in an intact stream.
                if (rep0 == EndMarker || rep0 >= properties.dictionarySize || rep0 >= size - left) {
                    return DecodeResult::Damaged;
                }
            }
            if (length > left) {
                return DecodeResult::Damaged;
            }
            left -= length;
            // In pieces that end where the window wraps, at either end.
            uint32_t from = (at - rep0 - 1) & WindowMask;
            if (at + length < WindowSize && from + length < WindowSize) {
                // Neither end wraps, nor does the window fill: one copy.
                CopyForward(window + at, window + from, length);
                at += length;
                continue;
            }
            do {
                uint32_t piece = WindowSize - (at > from ? at : from);
                if (length < piece) {
                    piece = length;
                }
                length -= piece;
                CopyForward(window + at, window + from, piece);
                at = (at + piece) & WindowMask;
                from = (from + piece) & WindowMask;
                if (at == 0) {
                    out.Write(window, WindowSize);
                    if (out.failed) {
                        return DecodeResult::SinkFailed;
                    }
                }
            } while (length != 0);
        }
    }
    if (rc.next > in.end) {
        return DecodeResult::Damaged;
    }
    out.Write(window, static_cast<uint16_t>(at));
    return DecodeResult::Done;
}

}  // namespace

DecodeResult DecodeFile(Decoder& decoder, const LzmaProperties& properties, uint8_t method,
                        uint32_t packedSize, uint32_t size, const ByteSource& source,
                        const ByteSink& sink) {
    Input in{&source, decoder.input, decoder.input, decoder.input, packedSize};
    Output out{&sink, false};
    DecodeResult result = DecodeResult::Done;
    if (method == MethodLzma) {
        result = DecodeLzma(decoder, properties, in, out, size);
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
    in.SkipRest();
    if (out.failed) {
        return DecodeResult::SinkFailed;
    }
    return result;
}

}  // namespace archive
