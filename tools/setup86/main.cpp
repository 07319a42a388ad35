// setup86: the authors' tool for the installer.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "definition_file.h"
#include "dosbox_command.h"
#include "exit_codes.h"
#include "platform/sim/cp437.h"
#include "run_command.h"

namespace {

const char Usage[] =
    "usage: setup86 run [options]          run the installer on the simulated PC\n"
    "       setup86 dosbox [options]       run the real INSTALL.EXE in DOSBox (the options of\n"
    "                                      run, and --window to show DOSBox's window)\n"
    "       setup86 definition TEXT OUT [--into PROGRAM]\n"
    "                                      write a definition block: the built-in default\n"
    "                                      with the fields of the text file TEXT applied;\n"
    "                                      with --into, OUT is a copy of PROGRAM (INSTALL.EXE)\n"
    "                                      holding that block in place of its own\n";

int MakeDefinition(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == "--into")) {
        std::cerr << Usage;
        return ExitUsage;
    }
    try {
        InstallDefinition definition = Definition;
        const std::vector<unsigned char> text = ReadBinaryFile(arguments[0]);
        ApplyDefinitionText(definition, std::string(text.begin(), text.end()), arguments[0]);
        if (arguments.size() == 4) {
            std::vector<unsigned char> program = ReadBinaryFile(arguments[3]);
            const size_t at = FindDefinitionBlock(program, arguments[3]);
            std::memcpy(program.data() + at, &definition, sizeof definition);
            WriteBinaryFile(arguments[1], program.data(), program.size());
            return 0;
        }
        WriteBinaryFile(arguments[1], &definition, sizeof definition);
    } catch (const std::exception& error) {
        std::cerr << "setup86 definition: " << error.what() << "\n";
        return ExitUsage;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments[0] == "run") {
        return RunInstaller(rest);
    }
    if (arguments[0] == "dosbox") {
        return RunInDosbox(rest);
    }
    if (arguments[0] == "definition") {
        return MakeDefinition(rest);
    }
    std::cerr << Usage;
    return ExitUsage;
}
