/*
 * Builds the simulated PC for the installer tests and keeps a copy of the screen at each input
 * read, which ScreensContain searches later.
 */
#include "installer_fixture.h"

#include "core/install_definition.h"

#include "platform/dos_files.h"
#include "platform/program_entry.h"

InstallerFixture::InstallerFixture() {
    pc.disks.MapDrive('C', Dir("c"));
    pc.disks.MapDiskettes('A', {Dir("disk1"), Dir("disk2")});
    pc.disks.currentDrive = 3;
    pc.environment["COMSPEC"] = "C:\\COMMAND.COM";
    // A screen that is replaced before the next input read is not recorded.
    pc.onInputRead = [this] {
        std::string text;
        for (const std::string& line : pc.screen.Lines()) {
            text += line + "\n";
        }
        screens.push_back(text);
    };
    // Copy-only entries, unless a test is about the archives.
    Definition.File(1).Kind = 'C';
    Definition.File(2).Kind = 'C';
}

sim::ProgramEnded InstallerFixture::Install(const std::string& keys) {
    pc.Keys(keys);
    return RunProgram([] { ProgramMain(); });
}

// Searches the whole history, so text long overwritten still matches, but text running over two
// rows does not.
bool InstallerFixture::ScreensContain(const std::string& text) const {
    for (const std::string& screen : screens) {
        if (screen.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}
