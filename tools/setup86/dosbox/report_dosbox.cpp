#include "dosbox/report_dosbox.h"

#include "common/command_errors.h"
#include "run/simulated_run.h"

namespace fs = std::filesystem;

RunRecord SimulatedRun(const RunOptions& options, const fs::path& work) {
    RunOptions simulated = options;
    simulated.screens.reset();
    simulated.log.reset();
    simulated.report.reset();
    for (auto& [drive, dir] : simulated.drives) {
        const fs::path copy = work / std::string(1, drive);
        fs::create_directories(copy);
        fs::copy(dir, copy, fs::copy_options::recursive);
        dir = copy.string();
    }
    RunRecord record;
    // What stops the simulated run is said, and DOSBox's run goes on: the report shows it alone.
    try {
        RunInstaller(simulated, &record);
    } catch (const std::exception& error) {
        Notice(error.what());
    }
    return record;
}

RunRecord DosboxRun(const std::vector<sim::Screen>& screens,
                    const std::optional<sim::Screen>& finalScreen,
                    const std::vector<std::string>& events, int exitCode) {
    RunRecord record;
    for (const sim::Screen& screen : screens) {
        record.AddScreen(screen, false);
    }
    record.Finish(finalScreen ? &*finalScreen : nullptr, false, exitCode);
    // The events are not tied to the screens: they come at the end.
    record.logAtEnd = events;
    return record;
}
