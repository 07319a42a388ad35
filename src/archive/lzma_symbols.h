// The LZMA symbols of a range-coded run: literals, matches and repeated matches through the
// model, the state and the last four distances, into the window. The loop is portable C++
// (lzma_symbols.cpp) or, where ARCHIVE_DECODER_386 is set, hand-written 386 code
// (lzma_symbols_386.cpp).
#pragma once

#include <cstdint>

#include "archive/decoder_build.h"
#include "archive/decoder_io.h"
#include "archive/decoder_types.h"

namespace ARCHIVE_DECODER_NAMESPACE {

// A fresh model and state; the window stays.
[[gnu::noinline]] void ResetState(Decoder& decoder);

// Copies a match of length bytes from `from` to `at` in the window in pieces that end where the
// window wraps, at either end, and writes the window each time it fills; false when the sink
// failed. at moves on.
[[gnu::noinline]] bool CopyInPieces(uint8_t* window, Output& out, uint32_t& at, uint32_t from,
                                    uint32_t length);

// Decodes size bytes of one range-coded run from in.next on, going on from the stream's state.
DecodeResult DecodeSymbols(Decoder& decoder, const LzmaProperties& properties, Input& in,
                           Output& out, uint32_t size);

}  // namespace ARCHIVE_DECODER_NAMESPACE
