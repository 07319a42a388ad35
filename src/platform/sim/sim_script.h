// Key scripts: what the user does, step by step, while the installer runs.
//
// Tokens are separated by blanks: key names (Enter, Esc, F1, ...), 'text' (its characters;
// '' inside stands for one quote), disk=N, mouse=left|right|middle|both and
// mouse=up|down|left|right. A key token is typed when the program waits for a key; with a
// leading ~ it is typed ahead, into the buffer at the next pause or wait. disk= and mouse=
// take effect at the next pause or wait. Break is Ctrl+Break, pressed when the program waits.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

class SimPc;

struct ScriptToken {
    enum class Kind { Key, KeyAhead, Disk, MouseClick, MouseMove, Break };
    Kind kind = Kind::Key;
    uint16_t word = 0;  // the keystroke; the buttons of a click
    int disk = 0;
    int dx = 0;
    int dy = 0;
    std::string text;  // the token as written, for messages
};

// Throws std::invalid_argument naming the token it cannot read.
std::vector<ScriptToken> ParseScript(const std::string& script);

class Script {
  public:
    void Load(const std::vector<ScriptToken>& tokens);
    void Append(const std::string& script);
    // Every token has been carried out and has had its effect.
    bool Done(SimPc& pc) { return tokens_.empty() && (blocked_ == Blocked::None || Unblocked(pc)); }

    // A round of a loop that waits on the user. Returns whether the script moved on.
    bool OnWait(SimPc& pc);
    // A timed wait is about to begin. Returns whether the script moved on.
    bool OnPause(SimPc& pc);
    std::string Describe() const;
    // What to write instead when the script is stuck at a key that a program which only pauses
    // (a diskette prompt) never waits for: the key typed ahead. Empty otherwise.
    std::string PauseHint() const;

  private:
    enum class Blocked { None, KeyRead, DiskLook, MouseSeen };
    bool Unblocked(SimPc& pc);
    void Start(SimPc& pc, const ScriptToken& token);

    std::deque<ScriptToken> tokens_;
    Blocked blocked_ = Blocked::None;
    uint64_t blockedSerial_ = 0;
    uint64_t blockedLooks_ = 0;
    char blockedDrive_ = 'A';
    uint64_t blockedPlacements_ = 0;
};

}  // namespace sim
