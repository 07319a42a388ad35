#include "archive/lzma_symbols.h"

#include "archive/range_decoder.h"

namespace ARCHIVE_DECODER_NAMESPACE {

namespace {

#if !ARCHIVE_DECODER_386
// The distance of the end mark.
constexpr uint32_t EndMarker = 0xFFFFFFFFu;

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

// The state that follows a literal in each state.
constexpr uint8_t StateAfterLiteral[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
#endif

void ResetModel(LzmaModel& model) {
    uint16_t* probability = &model.isMatch[0][0];
    const uint16_t* end = probability + sizeof model / sizeof(uint16_t);
    while (probability != end) {
        *probability++ = ProbabilityOne / 2;
    }
}

}  // namespace

void ResetState(Decoder& decoder) {
    ResetModel(decoder.model);
    SolidStream& stream = decoder.solid;
    stream.reps[0] = stream.reps[1] = stream.reps[2] = stream.reps[3] = 0;
    stream.state = 0;
}

bool CopyInPieces(uint8_t* window, Output& out, uint32_t& at, uint32_t from, uint32_t length) {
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
                return false;
            }
        }
    } while (length != 0);
    return true;
}

#if !ARCHIVE_DECODER_386
DecodeResult DecodeSymbols(Decoder& decoder, const LzmaProperties& properties, Input& in,
                           Output& out, uint32_t size) {
    LzmaModel& model = decoder.model;
    SolidStream& stream = decoder.solid;
    uint8_t* const window = decoder.window;
    if (!in.Ready()) {
        return DecodeResult::Damaged;
    }
    RangeDecoder rc;
    if (!Start(rc, in.next, in.end)) {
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
    uint32_t left = size;     // bytes still to come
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
            if (!CopyInPieces(window, out, at, from, length)) {
                return DecodeResult::SinkFailed;
            }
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
#endif

}  // namespace ARCHIVE_DECODER_NAMESPACE
