// Child programs on the simulated PC: host callbacks for tests, and scripted children, files
// whose first line is "#!sim-child", for scenarios and authors. Both reach the console through
// the same four requests a DOS program makes, so the installer's capture sees them as on DOS.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sim {

class SimPc;

class ChildProgram {
  public:
    ChildProgram(SimPc& pc, std::string tail) : pc_(pc), tail_(std::move(tail)) {}

    const std::string& Tail() const { return tail_; }
    void Say(const std::string& text);   // one function 09h call ('$' added)
    void Putc(const std::string& text);  // one function 02h call per character
    void Out(const std::string& text);   // one function 40h call on standard output
    void Err(const std::string& text);   // one function 40h call on standard error
    uint8_t Ask();                       // one function 08h call
    // Creates the file in the current directory, bytes long.
    void Make(const std::string& name, uint32_t bytes);

  private:
    SimPc& pc_;
    std::string tail_;
};

// A host function that stands for a program; its result is the exit code.
using HostProgram = std::function<uint8_t(ChildProgram&)>;

// A kind of program file that the simulated PC runs, known by its bytes: false when image is
// not of the kind, else it has run the program at path (a full DOS path) and set its exit code.
// The programs of the simulated PC (setup86, tests) hand it the kinds they know.
using ProgramKind = std::function<bool(ChildProgram& child, const std::string& path,
                                       const std::string& image, uint8_t* exitCode)>;

constexpr char ScriptedChildMark[] = "#!sim-child";

// Runs a scripted child's text; the result is its exit code. Throws std::invalid_argument
// naming a line it cannot read.
uint8_t RunScriptedChild(ChildProgram& child, const std::string& script);

}  // namespace sim
