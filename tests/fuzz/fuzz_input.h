// What the fuzz targets share: their input read as a sequence of pieces (past its end every
// piece is empty, so any input is a valid one), keys made of bytes, and the check that fails
// a run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_script.h"
#include "util/counted_string.h"

// Fails the run: libFuzzer saves the input, the replay stops with it named.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return position_ >= size_; }
    uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
    // A piece of as many bytes as its leading byte says (fewer at the end of the input).
    std::string Piece();
    // The same as a text; a text keeps at most its capacity.
    template <int N>
    CountedString<N> Text() {
        const std::string piece = Piece();
        // Every byte defined, as a copy of the text reads the unused ones too.
        CountedString<N> text;
        std::fill_n(text.chars, N, 0);
        text.AppendBytes(reinterpret_cast<const uint8_t*>(piece.data()),
                         static_cast<int>(piece.size()));
        return text;
    }
    // Everything not read yet.
    std::string Rest();

  private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// An empty host directory of this name, below one that belongs to this process and goes with it.
std::filesystem::path FreshDirectory(const std::string& name);
void WriteHostFile(const std::filesystem::path& path, const std::string& bytes);

// A key script of the bytes, one token a byte: named keys (Enter, Esc, F1, ...), typed
// characters (any of code page 437 up to 0xDF), typed-ahead keys, diskette changes (up to
// disks; none when there are none), mouse clicks and moves, and Ctrl+Break.
std::vector<sim::ScriptToken> FuzzScript(const std::string& bytes, int disks);
