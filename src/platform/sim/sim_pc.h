// A whole PC in memory for tests and for authors: screen, keyboard, mouse, clock, drives and
// the program's process. The platform functions act on the current SimPc.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos_process.h"
#include "platform/sim/child_program.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_disks.h"
#include "platform/sim/sim_keyboard.h"
#include "platform/sim/sim_mouse.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_script.h"
#include "platform/timer.h"

namespace sim {

// How the simulated program ended; thrown from the platform's program ends and caught by
// whoever runs the program. Portable code never catches it.
struct ProgramEnded {
    enum class Kind { Exit, FatalError, Restart };
    Kind kind;
    int code;
};

// A program that the program itself started (not one that a child started, such as a batch
// file's) and that did not start or ended with an exit code other than 0.
struct ChildFailure {
    std::string path;     // as the program named it
    uint16_t startError;  // the DOS error of the start; 0: it ran
    uint8_t exitCode;
    bool captured;  // its console output went to the runner's hook
};

// The key script is used up (or stuck) while the program waits for the user.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SimPc {
  public:
    SimPc();
    ~SimPc();
    SimPc(const SimPc&) = delete;
    SimPc& operator=(const SimPc&) = delete;

    Screen screen;
    Keyboard keyboard;
    Mouse mouse;
    Clock clock;
    Disks disks;
    Script script;

    platform::DosVersion version{5, 0, 0};
    uint8_t bootDrive = 3;  // which DOS 4.0 and later tell (A = 1)
    std::map<std::string, std::string> environment;
    std::string programName = "A:\\INSTALL.EXE";
    char scriptDrive = 'A';  // the drive that disk= tokens change
    // The command interpreter is a program the simulated PC knows by its path.
    std::string commandInterpreter = "C:\\COMMAND.COM";
    // false: the command interpreter's file is not there, so it fails to start like any
    // missing program.
    bool commandInterpreterPresent = true;
    uint16_t childReturnCode = 0;
    // Programs the simulated PC knows, by full DOS path: host functions that stand for them.
    std::map<std::string, HostProgram> programs;
    // Kinds of program file it runs besides scripted children.
    std::vector<ProgramKind> programKinds;
    // Called with the path of a real DOS program that a child would be: the simulated PC cannot
    // run it, and its start fails as that of a file DOS cannot load. damaged: its MZ header
    // does not fit the file, so that DOS could not load it either.
    std::function<void(const std::string& path, bool damaged)> onDosProgram;
    // Told of each child of the program that did not start or failed; a command interpreter's
    // "Bad command or file name" for the command it was given counts as a start of that
    // command's file that failed with DOS error 2.
    std::function<void(const ChildFailure&)> onChildFailed;
    bool consoleVectorNoted = false;
    // The runner's handler while its console hook is in place.
    platform::ConsoleHandler consoleHook = nullptr;
    std::vector<void (*)()> exitHandlers;
    bool breakPending = false;
    void (*breakAction)() = nullptr;

    // One line per event: tones, the restart, the exit code, and what later parts add.
    std::vector<std::string> log;
    std::function<void(const std::string&)> onLog;
    // Called when the program is about to read a key, or a disk= token took effect.
    std::function<void()> onInputRead;
    // Called with each thing the user does: a script token as written, or a person's key.
    std::function<void(const std::string&)> onAction;

    // A person at the keyboard instead of a key script: called at each wait (milliseconds 0)
    // and before each pause.
    std::function<void(uint16_t milliseconds)> person;

    void Log(const std::string& line);
    // Types a script's tokens ahead of time, as a user would answer the screens.
    void Keys(const std::string& script);

    // The platform's idle call and delay.
    void Idle(platform::WaitReason reason);
    void Pause(uint16_t milliseconds);
    // The program read a key: the user is being heard.
    void NoteProgress() { lastProgressTime_ = clock.now; }
    // Ends the program on a pending Ctrl+Break, as the console does at a read or write.
    void CheckBreak();
    // DOS function 4B00h: the error of the start, 0 when the child ran.
    uint16_t Execute(const std::string& path, const std::string& tail);
    // A child's start or run failed: onChildFailed is told when the child is the program's own.
    void ChildFailed(const std::string& path, uint16_t startError, uint8_t exitCode);
    // A child's console request: function 02h, 08h, 09h or 40h (on handle). Captured while the
    // runner's hook is in place, else carried out as DOS would. Returns the key of 08h.
    uint8_t ChildConsole(uint8_t function, uint16_t handle, const std::string& bytes);
    // A read of the console opened by its name (CON): DOS reads a line from the keyboard,
    // echoed and edited as function 0Ah does, and hands it out with its CR LF over as many
    // reads as it takes. Returns the bytes given.
    uint16_t ReadConsole(uint8_t* buffer, uint16_t count);
    // Runs the exit handlers, the last one added first, each once.
    void RunExitHandlers();
    void SpeakerOn(uint16_t hertz);
    void SpeakerOff();

  private:
    uint16_t speakerHertz_ = 0;
    uint64_t speakerSince_ = 0;
    uint64_t idleWithoutProgress_ = 0;
    uint64_t lastProgressTime_ = 0;
    int childDepth_ = 0;  // the children running: 1 while one of the program's own runs
    std::string consoleLine_;  // what a read of CON has not handed out yet
};

// The SimPc the platform functions act on; there is one at a time.
SimPc& Pc();

}  // namespace sim
