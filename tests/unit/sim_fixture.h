// A fresh simulated PC for each test, with host directories for its drives, every module's
// state as the program has it at load time and the toolkit's as its start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_pc.h"
#include "util/counted_string.h"

class SimFixture : public ::testing::Test {
  protected:
    SimFixture();
    ~SimFixture() override;

    // A directory below the test's own temporary directory, created when missing.
    std::filesystem::path Dir(const std::string& name);
    void WriteFile(const std::filesystem::path& path, const std::string& content);
    std::string ReadFile(const std::filesystem::path& path);
    // Runs the code as the program would, returning how it ended (Exit with code -1 when it
    // returned normally).
    template <typename Body>
    sim::ProgramEnded RunProgram(Body body) {
        try {
            body();
        } catch (const sim::ProgramEnded& end) {
            return end;
        }
        return {sim::ProgramEnded::Kind::Exit, -1};
    }
    // Screen row 1..25 as text, its attributes as hex pairs.
    std::string Row(int row) const { return pc.screen.RowText(row); }
    std::string Attrs(int row) const { return pc.screen.RowAttributes(row); }
    std::vector<std::string> Tones() const;
    // How often the tone of this frequency and length sounded.
    int CountTones(int hertz, int milliseconds) const;
    // The command lines given to the command interpreter, in order.
    std::vector<std::string> Commands() const;

    sim::SimPc pc;
    std::filesystem::path root;
};

std::string Repeat(const std::string& text, int times);
// A text as a host string, for comparisons.
std::string Str(const Text& text);
