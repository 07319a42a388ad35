// The types that the decoder's parts share and its callers see (through lzma_decoder.h): the two
// interfaces it reads and writes through, the LZMA model, the decoder's memory and its verdict.
#pragma once

#include <cstdint>

#include "archive/archive_format.h"

namespace archive {

// Where the packed bytes come from: up to count bytes into buffer, the number read (0 at the
// end or on an error).
struct ByteSource {
    uint16_t (*read)(void* context, uint8_t* buffer, uint16_t count);
    void* context;
};

// Where the unpacked bytes go; false stops the decoding (a full disk, a failed write).
struct ByteSink {
    bool (*write)(void* context, const uint8_t* bytes, uint16_t count);
    void* context;
};

struct LzmaProperties {
    uint8_t literalContextBits;
    uint8_t literalPositionBits;
    uint8_t positionBits;
    uint32_t dictionarySize;
};

// The adaptive probabilities of the LZMA model, 11-bit each.
struct LzmaLengthModel {
    uint16_t choice;
    uint16_t choice2;
    uint16_t low[16][8];
    uint16_t mid[16][8];
    uint16_t high[256];
};

struct LzmaModel {
    uint16_t isMatch[12][16];
    uint16_t isRep[12];
    uint16_t isRepG0[12];
    uint16_t isRepG1[12];
    uint16_t isRepG2[12];
    uint16_t isRep0Long[12][16];
    uint16_t posSlot[4][64];
    uint16_t specPos[115];
    uint16_t align[16];
    LzmaLengthModel length;
    LzmaLengthModel repLength;
    uint16_t literal[1 << MaxLiteralBits][0x300];
};

constexpr uint16_t InputBufferSize = 2048;
// The most packed bytes one LZMA symbol can take: one per bit it decodes (a match with the
// longest length and distance has 48 bits), and the range coder's first five.
constexpr uint16_t InputMargin = 64;

// What carries from one file of an archive's solid stream to the next: the window's place, the
// last distances and the state (the model is the decoder's).
struct SolidStream {
    uint32_t reps[4];
    uint32_t filled;  // bytes that came out since the dictionary began, at most the window
    uint16_t at;      // where the next byte goes in the window
    uint8_t state;
    bool started;     // the stream began with its dictionary
    bool modelReady;  // its properties came, and the model was reset with them
    LzmaProperties properties;
};

// What the hand-written symbol loop (lzma_symbols_386.cpp) keeps in memory beside the range
// coder in its registers: first in the decoder, so that one register reaches it, the model and the
// window. The loop's code addresses the fields by these places (checked there).
struct SymbolLoop {
    uint32_t reps[4];        // 0: the last four distances
    uint32_t state;          // 16
    uint32_t left;           // 20: bytes still to come in this run
    uint32_t at;             // 24: where the next byte goes in the window
    uint32_t length;         // 28: the match's length
    uint32_t size;           // 32: the run's bytes
    uint32_t before;         // 36: bytes in the window before the run
    uint32_t posMask;        // 40
    uint32_t literalMask;    // 44
    uint32_t literalShift;   // 48
    uint32_t dictionarySize; // 52
    uint32_t matchByte;      // 56: a literal's match byte, a bit shifted out at a time
    uint32_t count;          // 60: bits of a distance still to decode
    uint32_t distance;       // 64: not 0 when the match reads a distance
    const uint8_t* next;     // the next packed byte
    const uint8_t* limit;    // the loop comes out before it reads from here on
    uint8_t afterLiteral[12];  // the state that follows a literal in each state
    uint8_t reversed[64];    // a reverse tree's node of up to five bits to its value
};

// The decoder's memory: about 50 KB, one per program. A value-initialised one (or one whose
// solid is reset to {}) starts an archive.
struct Decoder {
    SymbolLoop loop;  // first, for the loop's short displacements
    SolidStream solid;
    LzmaModel model;
    uint8_t window[MaxDictionarySize];
    uint8_t input[InputBufferSize + InputMargin];
};

enum class DecodeResult : uint8_t {
    Done,       // size bytes went to the sink
    Damaged,    // the packed bytes are not a stream of that size
    SinkFailed  // the sink refused bytes
};

}  // namespace archive
