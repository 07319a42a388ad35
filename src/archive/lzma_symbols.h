// The LZMA symbols of a range-coded run: literals, matches and repeated matches through the
// model, the state and the last four distances, into the window.
#pragma once

#include <cstdint>

#include "archive/decoder_build.h"
#include "archive/decoder_io.h"
#include "archive/decoder_types.h"

namespace ARCHIVE_DECODER_NAMESPACE {

// A fresh model and state; the window stays.
[[gnu::noinline]] void ResetState(Decoder& decoder);

// Decodes size bytes of one range-coded run from in.next on, going on from the stream's state.
DecodeResult DecodeSymbols(Decoder& decoder, const LzmaProperties& properties, Input& in,
                           Output& out, uint32_t size);

}  // namespace ARCHIVE_DECODER_NAMESPACE
