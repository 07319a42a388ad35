/*
 * Builds and tears down the simulated PC's surroundings for one test. The constructor makes an
 * empty temporary directory, puts the modules' global state back to its initial values and then
 * sets the toolkit fields that start-up would fill; the destructor deletes the directory. The
 * helpers read and write host files behind the drives and pick tones and command lines out of the
 * PC's log.
 */
#include "sim_fixture.h"

#include <fstream>
#include <sstream>

#include "core/install_definition.h"
#include "core/installer_texts.h"
#include "program_state.h"
#include "toolkit/cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/keyboard.h"

SimFixture::SimFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number and the test's name keep test processes that run at the same time out of
    // each other's files.
    root = std::filesystem::temp_directory_path() / ("setup86-" + std::to_string(::getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name());
    // Clears what an aborted run with the same process number may have left.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Must come before the assignments below, which set the same kind of global state.
    ResetModules();
    // What the toolkit's start-up gives on this PC.
    KeyState.EnhancedKeyboard = true;
    DialogState.TargetAreaColour = Definition.MainColour;
    DialogState.YesLabel = &Texts.Yes;
    DialogState.NoLabel = &Texts.No;
    CursorState.StartCursor = CursorState.NormalCursor = {6, 7, 1, 1};
    CursorState.InsertCursor = {0, 7, 1, 1};
    CursorState.HiddenCursor = {0x36, 7, 1, 1};
}

SimFixture::~SimFixture() {
    std::filesystem::remove_all(root);
}

std::filesystem::path SimFixture::Dir(const std::string& name) {
    const auto path = root / name;
    std::filesystem::create_directories(path);
    return path;
}

void SimFixture::WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, which matters for the split descriptors.
    std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string, so check existence separately where that
// differs.
std::string SimFixture::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> SimFixture::Tones() const {
    std::vector<std::string> tones;
    for (const std::string& line : pc.log) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind("tone ", 0) == 0) {
            tones.push_back(line);
        }
    }
    return tones;
}

int SimFixture::CountTones(int hertz, int milliseconds) const {
    const std::string wanted =
        "tone " + std::to_string(hertz) + " Hz " + std::to_string(milliseconds) + " ms";
    int count = 0;
    for (const std::string& tone : Tones()) {
        count += tone == wanted;
    }
    return count;
}

std::vector<std::string> SimFixture::Commands() const {
    std::vector<std::string> commands;
    for (const std::string& line : pc.log) {
        if (line.rfind("command ", 0) == 0) {
            // Drops the 8 characters of "command ".
            commands.push_back(line.substr(8));
        }
    }
    return commands;
}

std::string Str(const Text& text) {
    // The length is passed explicitly because the text carries its own count.
    return std::string(reinterpret_cast<const char*>(text.chars), text.Length());
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}
