#include "archive/lzma_decoder.h"

// The one switch of the decoder's hand-written 386 code: the bits of its trees (a literal, a
// length, a distance slot) and the copy of a match. On x86 the DOS programs and the host build
// it; the portable code is the reference that the decoder's fuzz target holds it to.
#if !defined(ARCHIVE_DECODER_386)
#if defined(__i386__) || defined(__x86_64__)
#define ARCHIVE_DECODER_386 1
#else
#define ARCHIVE_DECODER_386 0
#endif
#endif

// The namespace of the decoder's code: archive as the programs have it; the fuzz target's
// portable twin, the same sources built a second time without the 386 code, has its own, so that
// both link into one program.
#if !defined(ARCHIVE_DECODER_NAMESPACE)
#define ARCHIVE_DECODER_NAMESPACE archive
#endif

namespace ARCHIVE_DECODER_NAMESPACE {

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
    uint32_t start;        // the place in the file's packed bytes of buffer[0]
    const uint8_t* next;   // the next byte to read, between the decoder's loops

    // Moves the bytes from next on to the start of the buffer and fetches more behind them;
    // returns where next is now.
    [[gnu::noinline]] const uint8_t* Refill(const uint8_t* from) {
        uint16_t filled = 0;
        start += static_cast<uint32_t>(from - buffer);
        if (from < end) {
            filled = static_cast<uint16_t>(end - from);
            __builtin_memmove(buffer, from, filled);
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

    // The place of a byte of the buffer in the file's packed bytes.
    uint32_t Place(const uint8_t* at) const { return start + static_cast<uint32_t>(at - buffer); }

    // Makes next the first of InputMargin bytes that may be read; false when next is past the
    // file's last byte.
    bool Ready() {
        if (next >= limit && left != 0) {
            next = Refill(next);
        }
        return next <= end;
    }

    // Moves next on by count bytes; false when the file ends before.
    bool Pass(uint32_t count) {
        while (count > static_cast<uint32_t>(end - next) && left != 0) {
            count -= static_cast<uint32_t>(end - next);
            next = Refill(end);
        }
        if (count > static_cast<uint32_t>(end - next)) {
            return false;
        }
        next += count;
        return true;
    }

    // Reads and drops what is left of the file's packed bytes.
    void SkipRest() {
        while (left != 0) {
            (void)Refill(end);
        }
    }
};

// Unpacked bytes collect in the window, which goes to the sink each time it fills and at the
// end of each file; a match reaches back into it as the dictionary.
struct Output {
    const ByteSink* sink;
    bool failed;
    uint16_t from;  // the first byte of the window not yet written

    [[gnu::noinline]] void Write(const uint8_t* bytes, uint16_t count) {
        if (count != 0 && !failed && !sink->write(sink->context, bytes, count)) {
            failed = true;
        }
    }

    // Writes the window from `from` up to `to` (0 for its end).
    [[gnu::noinline]] void WriteWindow(const uint8_t* window, uint16_t to) {
        Write(window + from, static_cast<uint16_t>((to == 0 ? WindowSize : to) - from));
        from = to;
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

#if ARCHIVE_DECODER_386
// One bit of a tree in 386 code: the probability at base + node * 2 decides it, the node
// becomes node * 2 + the bit, and the range coder is normalised. Its operands: range, code (a
// register with a low byte), node, next (the input), base; it uses eax, edx and the flags.
// GCC's code for a bit takes 16 instructions on the branch of a 0 and 19 on that of a 1, as it
// keeps the range coder's code in memory for want of registers; this takes 12 and 13 (on a 0,
// the range shrinks to the bound; on a 1, range and code both lose it). Measured on the bench
// corpus in DOSBox at a fixed 8000 cycles: 76.0 KB/s without it, 80.2 with it in the trees and
// literals (83.0 with the copy and the CRC-32 in 386 code too); in the single decisions (Bit)
// it made the match path slower (78.0 against 83.0), as GCC moves the range coder in and out
// of registers around each.
#define ARCHIVE_ASM_TREE_BIT                \
    "movl %[range], %%eax\n\t"              \
    "shrl $11, %%eax\n\t"                   \
    "movzwl (%[base],%[node],2), %%edx\n\t" \
    "imull %%edx, %%eax\n\t"                \
    "cmpl %%eax, %[code]\n\t"               \
    "jae 1f\n\t"                            \
    "movl %%eax, %[range]\n\t"              \
    "movl $2048, %%eax\n\t"                 \
    "subl %%edx, %%eax\n\t"                 \
    "shrl $5, %%eax\n\t"                    \
    "addw %%ax, (%[base],%[node],2)\n\t"    \
    "add %[node], %[node]\n\t"              \
    "jmp 2f\n"                              \
    "1:\n\t"                                \
    "subl %%eax, %[range]\n\t"              \
    "subl %%eax, %[code]\n\t"               \
    "shrl $5, %%edx\n\t"                    \
    "subw %%dx, (%[base],%[node],2)\n\t"    \
    "lea 1(%[node],%[node]), %[node]\n"     \
    "2:\n\t"                                \
    "cmpl $0x1000000, %[range]\n\t"         \
    "jae 3f\n\t"                            \
    "shll $8, %[range]\n\t"                 \
    "shll $8, %[code]\n\t"                  \
    "movb (%[next]), %b[code]\n\t"          \
    "add $1, %[next]\n"                     \
    "3:\n\t"
#endif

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

#if !ARCHIVE_DECODER_386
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
#endif

// Count bits of a tree of probabilities indexed from 1 in straight code, the highest first:
// the node, with bit Count set: the eight of a literal that follows a literal (the distance
// slot's six would gain 1% for 450 bytes, which SFX.EXE does not have).
template <int Count>
[[gnu::always_inline]] inline uint32_t StraightTree(RangeDecoder& rc, uint16_t* probabilities) {
#if ARCHIVE_DECODER_386
    // The range, the code, the node and the input stay in registers through all the bits.
    uintptr_t node = 1;
    asm(".rept %c[count]\n\t" ARCHIVE_ASM_TREE_BIT ".endr"
        : [range] "+r"(rc.range), [code] "+q"(rc.code), [node] "+r"(node), [next] "+r"(rc.next)
        : [base] "r"(probabilities), [count] "i"(Count)
        : "eax", "edx", "cc", "memory");
    return static_cast<uint32_t>(node);
#else
    uint32_t m = 1;
    uint16_t* node = probabilities + 1;
#pragma GCC unroll 8
    for (int i = 0; i < Count; ++i) {
        NodeBit(rc, node, m);
    }
    return m;
#endif
}

// Bits of a tree of probabilities indexed from 1 until the node m reaches stop.
[[gnu::always_inline]] inline void TreeUntil(RangeDecoder& rc, uint16_t* probabilities, uint32_t& m,
                                             uint32_t stop) {
#if ARCHIVE_DECODER_386
    uintptr_t node = m;
    asm("cmp %[stop], %k[node]\n\t"
        "jae 4f\n"
        "5:\n\t" ARCHIVE_ASM_TREE_BIT
        "\n\t"
        "cmp %[stop], %k[node]\n\t"
        "jb 5b\n"
        "4:"
        : [range] "+r"(rc.range), [code] "+q"(rc.code), [node] "+r"(node), [next] "+r"(rc.next)
        : [base] "r"(probabilities), [stop] "g"(stop)
        : "eax", "edx", "cc", "memory");
    m = static_cast<uint32_t>(node);
#else
    while (m < stop) {
        TreeBit(rc, probabilities, m);
    }
#endif
}

// A symbol of count bits through a tree of probabilities indexed from 1.
[[gnu::always_inline]] inline uint32_t Tree(RangeDecoder& rc, uint16_t* probabilities, int count) {
    uint32_t m = 1;
    TreeUntil(rc, probabilities, m, 1u << count);
    return m - (1u << count);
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
    // One tree of three: the low and middle ones of eight lengths, the high one of 256.
    uint16_t* probabilities = model.low[posState];
    uint32_t base = 0;
    int count = 3;
    if (Bit(rc, model.choice) != 0) {
        probabilities = model.mid[posState];
        base = 8;
        if (Bit(rc, model.choice2) != 0) {
            probabilities = model.high;
            base = 16;
            count = 8;
        }
    }
    return base + Tree(rc, probabilities, count);
}

// A match distance less 1, for a length less 2; EndMarker for the end mark.
[[gnu::always_inline]] inline uint32_t Distance(RangeDecoder& rc, LzmaModel& model,
                                                uint32_t length) {
    const uint32_t lengthState = length < 3 ? length : 3;
    const uint32_t slot = Tree(rc, model.posSlot[lengthState], 6);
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
#if ARCHIVE_DECODER_386
    // rep movsb moves a byte at a time from the first on, which is just that: one instruction
    // a byte in DOSBox against the loop's four.
    uintptr_t left = count;
    asm volatile("rep movsb" : "+D"(to), "+S"(source), "+c"(left) : : "memory");
#else
    uint8_t* const end = to + count;
    do {
        *to++ = *source++;
    } while (to != end);
#endif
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

// A fresh model and state; the window stays.
[[gnu::noinline]] void ResetState(Decoder& decoder) {
    ResetModel(decoder.model);
    SolidStream& stream = decoder.solid;
    stream.reps[0] = stream.reps[1] = stream.reps[2] = stream.reps[3] = 0;
    stream.state = 0;
}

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

// Decodes size bytes of one range-coded run from in.next on, going on from the stream's state.
DecodeResult DecodeSymbols(Decoder& decoder, const LzmaProperties& properties, Input& in,
                           Output& out, uint32_t size) {
    LzmaModel& model = decoder.model;
    SolidStream& stream = decoder.solid;
    uint8_t* const window = decoder.window;
    if (!in.Ready()) {
        return DecodeResult::Damaged;
    }
    RangeDecoder rc{0xFFFFFFFFu, 0, in.next};
    const bool badFirstByte = *rc.next++ != 0;
    for (int i = 0; i < 4; ++i) {
        rc.code = rc.code << 8 | *rc.next++;
    }
    if (badFirstByte || rc.code == rc.range || rc.next > in.end) {
        return DecodeResult::Damaged;
    }
    const uint32_t posMask = (1u << properties.positionBits) - 1;
    // A literal's probabilities: the lp low bits of its position above the lc high bits of the
    // byte before it, which are the bits of (position << 8 | byte before) >> (8 - lc).
    const int literalShift = 8 - properties.literalContextBits;
    const uint32_t literalMask =
        (1u << (properties.literalContextBits + properties.literalPositionBits)) - 1;
    uint32_t rep0 = stream.reps[0], rep1 = stream.reps[1], rep2 = stream.reps[2],
             rep3 = stream.reps[3];
    uint32_t state = stream.state;
    uint32_t left = size;  // bytes still to come
    uint32_t at = stream.at;  // where the next byte goes in the window
    // Bytes in the window before this run: a match may reach back as far as that and this
    // run's own.
    const uint32_t before = stream.filled;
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
                symbol = StraightTree<8>(rc, probabilities);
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
            TreeUntil(rc, probabilities, symbol, 0x100);
            window[at] = static_cast<uint8_t>(symbol);
            at = (at + 1) & WindowMask;
            --left;
            state = StateAfterLiteral[state];
            if (at == 0) {
                out.WriteWindow(window, 0);
                if (out.failed) {
                    return DecodeResult::SinkFailed;
                }
            }
        } else {
            // A repeated match of one byte (a short rep) reads no length.
            LzmaLengthModel* lengths = &model.length;
            const bool repeated = Bit(rc, model.isRep[state]) != 0;
            if (repeated) {
                if (left == size && before == 0) {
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
                if (rep0 == EndMarker || rep0 >= properties.dictionarySize ||
                    rep0 >= before + (size - left)) {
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
                    out.WriteWindow(window, 0);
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
    // Only a run that ended whole goes on; after any other the archive ends.
    stream.reps[0] = rep0;
    stream.reps[1] = rep1;
    stream.reps[2] = rep2;
    stream.reps[3] = rep3;
    stream.state = static_cast<uint8_t>(state);
    stream.at = static_cast<uint16_t>(at);
    const uint32_t total = before + (size - left);
    stream.filled = total < properties.dictionarySize ? total : properties.dictionarySize;
    in.next = rc.next;
    return DecodeResult::Done;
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
    if (result == DecodeResult::Done && method != MethodStored && out.from != decoder.solid.at) {
        out.WriteWindow(decoder.window, decoder.solid.at);
    }
    in.SkipRest();
    if (out.failed) {
        return DecodeResult::SinkFailed;
    }
    return result;
}

}  // namespace ARCHIVE_DECODER_NAMESPACE
