/*
 * Turns a fuzz input's raw bytes into strings, key scripts and host files. Reads move position_
 * forward and stop at the end of the data, so the order of a target's reads decides what each byte
 * means. Rest hands over whatever remains, which FuzzScript can then turn into tokens byte by
 * byte. A failed check prints its condition and place, then aborts the process.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sim/key_names.h"

namespace {

const char* const KeyNames[] = {
    "Enter", "Esc", "Tab",  "ShiftTab", "BkSp", "Up",  "Down",     "Left",      "Right",
    "Home",  "End", "PgUp", "PgDn",     "Ins",  "Del", "CtrlLeft", "CtrlRight", "F1",
    "F2",    "F3",  "F4",   "F5",       "F6",   "F7",  "F8",       "F9",        "F10"};
constexpr int KeyNameCount = sizeof KeyNames / sizeof KeyNames[0];

const char* const MouseTokens[] = {"mouse=left",     "mouse=right",    "mouse=middle",
                                   "mouse=both",     "mouse=up",       "mouse=down",
                                   "mouse=moveleft", "mouse=moveright"};

}  // namespace

void FuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// The length byte is consumed before the remainder is measured: a length of 5 with 3 bytes left
// gives a piece of 3.
std::string FuzzInput::Piece() {
    const size_t length = Byte();
    const size_t taken = length < size_ - position_ ? length : size_ - position_;
    std::string piece(reinterpret_cast<const char*>(data_ + position_), Empty() ? 0 : taken);
    position_ += piece.size();
    return piece;
}

std::string FuzzInput::Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + position_),
                     Empty() ? 0 : size_ - position_);
    position_ = size_;
    return rest;
}

std::filesystem::path FreshDirectory(const std::string& name) {
    // Made on the first call and removed at normal process exit; the process number in the path
    // keeps parallel runs apart.
    static const struct Base {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("setup86-fuzz-" + std::to_string(::getpid()));
        ~Base() { std::filesystem::remove_all(path); }
    } base;
    const std::filesystem::path path = base.path / name;
    // Clears what an earlier call with the same name left, so files of one input can't leak into
    // the next.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<sim::ScriptToken> FuzzScript(const std::string& bytes, int disks) {
    std::vector<sim::ScriptToken> tokens;
    for (const char ch : bytes) {
        const uint8_t byte = static_cast<uint8_t>(ch);
        std::string token;
        if (byte < KeyNameCount) {
            token = KeyNames[byte];
        } else if (byte < 32) {
            // With 2 disks, bytes 27 to 31 give disk=0, 1, 2, 0 and 1.
            token =
                disks > 0 ? "disk=" + std::to_string((byte - KeyNameCount) % (disks + 1)) : "Enter";
        } else if (byte < 40) {
            token = MouseTokens[byte - 32];
        } else if (byte == 40) {
            token = "Break";
        } else if (byte < 64) {
            // Bytes 41 to 63 reach the first 23 names, Enter to F6.
            token = std::string("~") + KeyNames[(byte - 41) % KeyNameCount];
        } else {
            // Built directly instead of parsed from a name: byte 64 gives character 32, byte 255
            // gives 223.
            sim::ScriptToken typed;
            typed.word = sim::CharacterKey(static_cast<uint8_t>(byte - 32));
            tokens.push_back(typed);
            continue;
        }
        for (const sim::ScriptToken& parsed : sim::ParseScript(token)) {
            tokens.push_back(parsed);
        }
    }
    return tokens;
}
