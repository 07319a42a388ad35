// Our decoder of the packed files: a raw LZMA stream (range coder, literal, match and repeated
// match states) of known unpacked size, the pieces of an archive's solid stream, and stored
// files, through one window that is also the LZMA dictionary. It reads and writes through two
// small interfaces, so the DOS program feeds it from its own file, the simulated PC from the
// simulated DOS, and tests and the fuzzer from memory. Its parts: the range coder
// (range_decoder.h), the LZMA symbols (lzma_symbols, their loop in 386 code in
// lzma_symbols_386.cpp), the input and output (decoder_io),
// and here the files' methods and the solid stream's chunks.
#pragma once

#include <cstdint>

#include "archive/decoder_types.h"

namespace archive {

// Decodes one file of packedSize bytes from the source into size bytes to the sink. It reads
// exactly packedSize bytes from the source unless the source ends early, so the next file's
// header follows. A file of MethodSolid continues the stream of the archive's earlier solid
// files (their window, model and state), so those must have been decoded before it in order.
[[nodiscard]] DecodeResult DecodeFile(Decoder& decoder, const LzmaProperties& properties,
                                      uint8_t method, uint32_t packedSize, uint32_t size,
                                      const ByteSource& source, const ByteSink& sink);

namespace portable {

// The same decoder without its 386 code: the reference that the decoder's fuzz target holds the
// one above to. Only that target links it.
[[nodiscard]] DecodeResult DecodeFile(Decoder& decoder, const LzmaProperties& properties,
                                      uint8_t method, uint32_t packedSize, uint32_t size,
                                      const ByteSource& source, const ByteSink& sink);

}  // namespace portable

}  // namespace archive
