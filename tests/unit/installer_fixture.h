// The installer on a simulated PC: drive C, a diskette drive A holding the product's
// diskettes, COMSPEC set, the program started from A:\INSTALL.EXE.
#pragma once

#include <string>

#include "sim_fixture.h"

class InstallerFixture : public SimFixture {
  protected:
    InstallerFixture();
    // Runs the whole program with the keys; returns how it ended.
    sim::ProgramEnded Install(const std::string& keys);
    std::filesystem::path C(const std::string& path = "") { return root / "c" / path; }
    std::filesystem::path Disk(int n) { return root / ("disk" + std::to_string(n)); }
    // The screen rows at each key read, joined by newlines.
    std::vector<std::string> screens;
    bool ScreensContain(const std::string& text) const;
};
