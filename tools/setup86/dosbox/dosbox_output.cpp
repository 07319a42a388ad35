#include "dosbox/dosbox_output.h"

#include <sstream>

std::vector<std::string> DosboxFaults(const std::string& output) {
    // As DOSBox 0.74 words them: "Illegal read from 16141312, CS:IP f000:11c4",
    // "Illegal write to ...", "Illegal Unhandled Interrupt Called 6", "Exit to error: ...".
    static const char* const marks[] = {"Illegal read", "Illegal write", "Unhandled",
                                        "unhandled",    "Exception",     "exception",
                                        "Exit to error"};
    std::vector<std::string> faults;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        for (const char* mark : marks) {
            if (line.find(mark) != std::string::npos) {
                faults.push_back(line);
                break;
            }
        }
    }
    return faults;
}
