#include "platform/sim/sim_pc.h"

#include "hosttext/cp437.h"
#include "platform/bios_keyboard.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "platform/sim/sim_command_interpreter.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

SimPc* current = nullptr;

// A waiting program with nothing left to happen has used up its script. Virtual time is free,
// so a program that only pauses gets a generous hour before it is judged stuck.
constexpr uint64_t IdleRoundsLimit = 100000;
constexpr uint64_t PauseLimitMs = 60ull * 60 * 1000;

}  // namespace

SimPc::SimPc() {
    if (current != nullptr) {
        throw std::logic_error("only one simulated PC at a time");
    }
    current = this;
}

SimPc::~SimPc() {
    current = nullptr;
}

SimPc& Pc() {
    if (current == nullptr) {
        throw std::logic_error("no simulated PC");
    }
    return *current;
}

void SimPc::Log(const std::string& line) {
    log.push_back(line);
    if (onLog) {
        onLog(line);
    }
}

void SimPc::Keys(const std::string& text) {
    script.Append(text);
}

void SimPc::Idle(platform::WaitReason /*reason*/) {
    if (person) {
        person(0);
        clock.Advance(1);
        return;
    }
    if (script.OnWait(*this)) {
        idleWithoutProgress_ = 0;
        NoteProgress();
        return;
    }
    // Real time passes while a program polls; scheduled events fall due.
    if (clock.Advance(1) > 0 || clock.HasPendingEvents()) {
        idleWithoutProgress_ = 0;
        return;
    }
    if (script.Done(*this) || ++idleWithoutProgress_ > IdleRoundsLimit) {
        throw ScriptExhausted(script.Done(*this)
                                  ? "the key script is used up while the program waits for the user"
                                  : "the key script is stuck at " + script.Describe() +
                                        " while the program waits for the user");
    }
}

void SimPc::Pause(uint16_t milliseconds) {
    if (person) {
        person(milliseconds);
        clock.Advance(milliseconds);
        return;
    }
    if (script.OnPause(*this)) {
        NoteProgress();
    }
    clock.Advance(milliseconds);
    // A program that only pauses while the script cannot move (its next key waits for a key
    // wait that never comes) would run for ever.
    if (!clock.HasPendingEvents() && clock.now - lastProgressTime_ > PauseLimitMs) {
        throw ScriptExhausted(script.Done(*this)
                                  ? "the key script is used up while the program keeps pausing"
                                  : "the key script is stuck at " + script.Describe() +
                                        " while the program keeps pausing" + script.PauseHint());
    }
}

void SimPc::CheckBreak() {
    if (!breakPending) {
        return;
    }
    breakPending = false;
    while (!keyboard.Empty()) {
        keyboard.Drop();
    }
    if (breakAction != nullptr) {
        breakAction();
    }
    for (uint8_t ch : {'^', 'C', '\r', '\n'}) {
        screen.Put(ch);
    }
    platform::ExitProgram(255);
}

namespace {

// Whether an MZ header's image lies within the file and holds the header: what DOS needs to
// load the program.
bool IntactMzHeader(const std::string& file) {
    if (file.size() < 28) {
        return false;
    }
    const auto word = [&file](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(file[at]) |
                                     static_cast<uint8_t>(file[at + 1]) << 8);
    };
    const uint32_t lastPage = word(2);
    const uint32_t pages = word(4);
    const uint32_t header = word(8) * 16;
    if (pages == 0 || lastPage >= 512) {
        return false;
    }
    const uint32_t image = pages * 512 - (lastPage == 0 ? 0 : 512 - lastPage);
    return header <= image && image <= file.size();
}

}  // namespace

void SimPc::ChildFailed(const std::string& path, uint16_t startError, uint8_t exitCode) {
    if (childDepth_ == 1 && onChildFailed) {
        onChildFailed({path, startError, exitCode, consoleHook != nullptr});
    }
}

uint16_t SimPc::Execute(const std::string& path, const std::string& tail) {
    // Counted down however the child ends.
    struct Depth {
        explicit Depth(int& depth) : depth_(++depth) {}
        ~Depth() { --depth_; }
        int& depth_;
    } depth(childDepth_);
    const std::string program = path.empty() ? "" : disks.CanonicalPath(path);
    if (!program.empty() && commandInterpreterPresent &&
        program == disks.CanonicalPath(commandInterpreter)) {
        Log("command " + tail);
        childReturnCode = RunCommandInterpreter(*this, tail);
        return 0;
    }
    Log("run " + path + (tail.empty() ? "" : " " + tail));
    auto finish = [this, &path](uint8_t code) {
        childReturnCode = code;
        Log("exit code " + std::to_string(code));
        if (code != 0) {
            ChildFailed(path, 0, code);
        }
        return uint16_t{0};
    };
    auto startError = [this, &path](uint16_t error) {
        Log("start error " + std::to_string(error));
        ChildFailed(path, error, 0);
        return error;
    };
    if (auto host = programs.find(program); !program.empty() && host != programs.end()) {
        ChildProgram child(*this, tail);
        const uint8_t code = host->second(child);
        disks.ForgetListings();
        return finish(code);
    }
    uint16_t attributes = 0;
    uint16_t error = program.empty() ? platform::DosFileNotFound
                                     : disks.GetAttributes(program.c_str(), &attributes);
    if (error == 0 && (attributes & platform::AttrDirectory) != 0) {
        error = platform::DosAccessDenied;
    }
    if (error != 0) {
        return startError(error);
    }
    std::ifstream in(*disks.HostPath(program), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    for (const ProgramKind& kind : programKinds) {
        ChildProgram child(*this, tail);
        uint8_t code = 0;
        if (kind(child, program, text, &code)) {
            return finish(code);
        }
    }
    if (text.rfind(ScriptedChildMark, 0) != 0) {
        // A file that is no program the simulated PC knows cannot be loaded, as on DOS.
        const std::string extension = program.size() > 4 ? program.substr(program.size() - 4) : "";
        const bool mz = text.rfind("MZ", 0) == 0 || text.rfind("ZM", 0) == 0;
        const bool dosProgram = mz || extension == ".EXE" || extension == ".COM";
        if (dosProgram && onDosProgram) {
            onDosProgram(program, mz && !IntactMzHeader(text));
        }
        return startError(11);
    }
    ChildProgram child(*this, tail);
    try {
        return finish(RunScriptedChild(child, text));
    } catch (const std::invalid_argument& bad) {
        Log(std::string("bad child script: ") + bad.what());
        return startError(11);
    }
}

uint8_t SimPc::ChildConsole(uint8_t function, uint16_t handle, const std::string& bytes) {
    if (consoleHook != nullptr && (function != 0x40 || handle == 1)) {
        Text text;
        text.AppendBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int>(std::min<size_t>(bytes.size(), 255)));
        return consoleHook(function, text);
    }
    if (function == 0x08) {
        const uint16_t word = platform::BiosReadKey();
        return static_cast<uint8_t>(word & 0xFF);
    }
    CheckBreak();
    for (unsigned char ch : bytes) {
        screen.Put(ch);
    }
    return 0;
}

uint16_t SimPc::ReadConsole(uint8_t* buffer, uint16_t count) {
    constexpr size_t LineLimit = 127;  // as function 0Ah's buffer of 128 holds with its CR
    if (consoleLine_.empty()) {
        std::string line;
        for (uint8_t ch; (ch = static_cast<uint8_t>(platform::BiosReadKey() & 0xFF)) != '\r';) {
            if (ch == '\b' && !line.empty()) {
                line.pop_back();
                for (unsigned char echo : std::string("\b \b")) {
                    screen.Put(echo);
                }
            } else if (ch != '\b' && ch != 0 && line.size() < LineLimit) {
                line += static_cast<char>(ch);
                screen.Put(ch);
            }
        }
        screen.Put('\r');
        screen.Put('\n');
        consoleLine_ = line + "\r\n";
    }
    const size_t given = std::min<size_t>(count, consoleLine_.size());
    std::memcpy(buffer, consoleLine_.data(), given);
    consoleLine_.erase(0, given);
    return static_cast<uint16_t>(given);
}

void SimPc::RunExitHandlers() {
    while (!exitHandlers.empty()) {
        void (*handler)() = exitHandlers.back();
        exitHandlers.pop_back();
        handler();
    }
}

void SimPc::SpeakerOn(uint16_t hertz) {
    speakerHertz_ = hertz;
    speakerSince_ = clock.now;
}

void SimPc::SpeakerOff() {
    if (speakerHertz_ != 0) {
        Log("tone " + std::to_string(speakerHertz_) + " Hz " +
            std::to_string(clock.now - speakerSince_) + " ms");
    }
    speakerHertz_ = 0;
}

}  // namespace sim
