#include "platform/sim/sim_script.h"

#include <map>
#include <stdexcept>

#include "hosttext/cp437.h"
#include "platform/sim/key_names.h"
#include "platform/sim/sim_pc.h"

namespace sim {

namespace {

// mouse=left and mouse=right are the buttons, so the motions sideways are written moveleft
// and moveright; up and down (or moveup and movedown) are motions.
ScriptToken MouseToken(const std::string& what, const std::string& text) {
    ScriptToken token;
    token.text = text;
    token.kind = ScriptToken::Kind::MouseClick;
    const std::map<std::string, uint16_t> buttons = {
        {"left", 1}, {"right", 2}, {"both", 3}, {"middle", 4}};
    const std::map<std::string, std::pair<int, int>> motions = {
        {"up", {0, -1}},      {"down", {0, 1}},      {"moveup", {0, -1}},
        {"movedown", {0, 1}}, {"moveleft", {-1, 0}}, {"moveright", {1, 0}}};
    if (auto button = buttons.find(what); button != buttons.end()) {
        token.word = button->second;
    } else if (auto motion = motions.find(what); motion != motions.end()) {
        token.kind = ScriptToken::Kind::MouseMove;
        token.dx = motion->second.first;
        token.dy = motion->second.second;
    } else {
        throw std::invalid_argument("unknown mouse action in \"" + text + "\"");
    }
    return token;
}

}  // namespace

std::vector<ScriptToken> ParseScript(const std::string& script) {
    std::vector<ScriptToken> tokens;
    size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ' || script[i] == '\t' || script[i] == '\n' || script[i] == '\r') {
            ++i;
            continue;
        }
        const bool ahead = script[i] == '~';
        const size_t start = i;
        if (ahead) {
            ++i;
        }
        if (i < script.size() && script[i] == '\'') {
            // A quoted text: '' inside stands for one quote.
            std::string text;
            ++i;
            bool closed = false;
            while (i < script.size()) {
                if (script[i] == '\'') {
                    if (i + 1 < script.size() && script[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += script[i++];
            }
            if (!closed) {
                throw std::invalid_argument("unclosed quote in key script: " +
                                            script.substr(start));
            }
            // Each character is a token of its own, written as one: its memory stays that of
            // the text, however long.
            for (unsigned char ch : hosttext::Utf8ToCp437(text)) {
                ScriptToken token;
                token.kind = ahead ? ScriptToken::Kind::KeyAhead : ScriptToken::Kind::Key;
                token.word = CharacterKey(ch);
                const std::string written =
                    hosttext::Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
                token.text = std::string(ahead ? "~'" : "'") + (ch == '\'' ? "''" : written) + "'";
                tokens.push_back(std::move(token));
            }
            continue;
        }
        size_t end = i;
        while (end < script.size() && script[end] != ' ' && script[end] != '\t' &&
               script[end] != '\n' && script[end] != '\r') {
            ++end;
        }
        const std::string word = script.substr(i, end - i);
        const std::string text = script.substr(start, end - start);
        i = end;
        if (word.rfind("disk=", 0) == 0 && !ahead) {
            ScriptToken token;
            token.kind = ScriptToken::Kind::Disk;
            token.text = text;
            try {
                size_t used = 0;
                token.disk = std::stoi(word.substr(5), &used);
                if (used != word.size() - 5 || token.disk < 0) {
                    throw std::invalid_argument(text);
                }
            } catch (const std::logic_error&) {
                throw std::invalid_argument("bad diskette number in \"" + text + "\"");
            }
            tokens.push_back(token);
            continue;
        }
        if (word.rfind("mouse=", 0) == 0 && !ahead) {
            tokens.push_back(MouseToken(word.substr(6), text));
            continue;
        }
        if (word == "Break" && !ahead) {
            ScriptToken token;
            token.kind = ScriptToken::Kind::Break;
            token.text = text;
            tokens.push_back(token);
            continue;
        }
        auto named = NamedKey(word);
        if (!named) {
            throw std::invalid_argument("unknown key \"" + text + "\" in key script");
        }
        ScriptToken token;
        token.kind = ahead ? ScriptToken::Kind::KeyAhead : ScriptToken::Kind::Key;
        token.word = *named;
        token.text = text;
        tokens.push_back(token);
    }
    return tokens;
}

void Script::Load(const std::vector<ScriptToken>& tokens) {
    tokens_.assign(tokens.begin(), tokens.end());
    blocked_ = Blocked::None;
}

void Script::Append(const std::string& script) {
    for (const ScriptToken& token : ParseScript(script)) {
        tokens_.push_back(token);
    }
}

std::string Script::Describe() const {
    switch (blocked_) {
        case Blocked::KeyRead:
            return "a key typed ahead that the program has not read";
        case Blocked::DiskLook:
            return "a diskette change that the program has not looked at";
        case Blocked::MouseSeen:
            return "a mouse action that the program has not seen";
        case Blocked::None:
            break;
    }
    return tokens_.empty() ? "its end" : "\"" + tokens_.front().text + "\"";
}

std::string Script::PauseHint() const {
    if (blocked_ != Blocked::None || tokens_.empty() ||
        tokens_.front().kind != ScriptToken::Kind::Key) {
        return "";
    }
    return " (a prompt that only pauses, as a diskette prompt does, reads a key typed ahead: "
           "write ~" +
           tokens_.front().text + ")";
}

bool Script::Unblocked(SimPc& pc) {
    switch (blocked_) {
        case Blocked::KeyRead:
            if (pc.keyboard.Holds(blockedSerial_)) {
                return false;
            }
            break;
        case Blocked::DiskLook:
            if (pc.disks.Get(blockedDrive_).looks == blockedLooks_) {
                return false;
            }
            break;
        case Blocked::MouseSeen:
            // Seen once the key reader has made a key of it and put the pointer back.
            if (pc.mouse.placements == blockedPlacements_) {
                return false;
            }
            break;
        case Blocked::None:
            break;
    }
    blocked_ = Blocked::None;
    return true;
}

void Script::Start(SimPc& pc, const ScriptToken& token) {
    if (pc.onAction) {
        pc.onAction(token.text);
    }
    switch (token.kind) {
        case ScriptToken::Kind::Key:
            pc.keyboard.Type(token.word);
            break;
        case ScriptToken::Kind::KeyAhead:
            if (pc.keyboard.Type(token.word)) {
                blocked_ = Blocked::KeyRead;
                blockedSerial_ = pc.keyboard.LastSerial();
            }
            break;
        case ScriptToken::Kind::Disk:
            // The screen the change was made at, and then the change in the log.
            if (pc.onInputRead) {
                pc.onInputRead();
            }
            pc.disks.Insert(pc.scriptDrive, token.disk);
            pc.Log("disk " + std::to_string(token.disk));
            blocked_ = Blocked::DiskLook;
            blockedDrive_ = pc.scriptDrive;
            blockedLooks_ = pc.disks.Get(pc.scriptDrive).looks;
            break;
        case ScriptToken::Kind::Break:
            pc.breakPending = true;
            break;
        case ScriptToken::Kind::MouseClick:
            pc.mouse.Click(token.word);
            blocked_ = Blocked::MouseSeen;
            blockedPlacements_ = pc.mouse.placements;
            break;
        case ScriptToken::Kind::MouseMove:
            pc.mouse.MoveCells(token.dx, token.dy);
            blocked_ = Blocked::MouseSeen;
            blockedPlacements_ = pc.mouse.placements;
            break;
    }
}

bool Script::OnWait(SimPc& pc) {
    bool moved = false;
    if (blocked_ != Blocked::None) {
        if (!Unblocked(pc)) {
            return false;
        }
        moved = true;
    }
    if (tokens_.empty()) {
        return moved;
    }
    const ScriptToken token = tokens_.front();
    tokens_.pop_front();
    Start(pc, token);
    return true;
}

bool Script::OnPause(SimPc& pc) {
    bool moved = false;
    if (blocked_ != Blocked::None) {
        if (!Unblocked(pc)) {
            return false;
        }
        moved = true;
    }
    // A plain key waits for the program to wait for it; the others take effect now.
    if (!tokens_.empty() && tokens_.front().kind != ScriptToken::Kind::Key) {
        const ScriptToken token = tokens_.front();
        tokens_.pop_front();
        Start(pc, token);
        moved = true;
    }
    return moved;
}

}  // namespace sim
