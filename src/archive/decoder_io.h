// The decoder's input and output: the packed bytes of one file, fetched from its source a
// buffer at a time, and the unpacked bytes, which collect in the window (also the LZMA
// dictionary) and go to the sink from there.
#pragma once

#include <cstdint>

#include "archive/decoder_build.h"
#include "archive/decoder_types.h"

namespace ARCHIVE_DECODER_NAMESPACE {

// The window holds the last 32 KB that came out; a position in it fits 16 bits.
constexpr uint16_t WindowSize = static_cast<uint16_t>(MaxDictionarySize);
constexpr uint16_t WindowMask = WindowSize - 1;
static_assert(MaxDictionarySize == 32768, "the window is the largest power of two 16 bits take");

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
    [[gnu::noinline]] const uint8_t* Refill(const uint8_t* from);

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
    bool Pass(uint32_t count);

    // Reads and drops what is left of the file's packed bytes.
    void SkipRest();
};

// Unpacked bytes collect in the window, which goes to the sink each time it fills and at the
// end of each file; a match reaches back into it as the dictionary.
struct Output {
    const ByteSink* sink;
    bool failed;
    uint16_t from;  // the first byte of the window not yet written

    [[gnu::noinline]] void Write(const uint8_t* bytes, uint16_t count);

    // Writes the window from `from` up to `to` (0 for its end).
    [[gnu::noinline]] void WriteWindow(const uint8_t* window, uint16_t to);
};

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

}  // namespace ARCHIVE_DECODER_NAMESPACE
