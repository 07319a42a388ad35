// How the decoder's parts are built. The programs have them in archive, with the 386 code on
// x86 (the DOS programs and the host). The decoder's fuzz target links a portable twin beside
// them: the same sources built a second time with ARCHIVE_DECODER_386=0 in archive::portable
// (tests/fuzz/CMakeLists.txt), the reference that it holds the 386 code to.
#pragma once

// The one switch of the decoder's hand-written 386 code: the loop of the LZMA symbols and the
// copy of a match.
#if !defined(ARCHIVE_DECODER_386)
#if defined(__i386__) || defined(__x86_64__)
#define ARCHIVE_DECODER_386 1
#else
#define ARCHIVE_DECODER_386 0
#endif
#endif

// The namespace of the decoder's code, which lzma_decoder.h declares DecodeFile in.
#if !defined(ARCHIVE_DECODER_NAMESPACE)
#define ARCHIVE_DECODER_NAMESPACE archive
#endif
