// The two runs of a report of setup86 dosbox: the simulated PC's run of the same options
// beside DOSBox's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/report_record.h"
#include "run/run_options.h"

// The run on the simulated PC, on copies (in work) of the drives that DOSBox is about to use.
RunRecord SimulatedRun(const RunOptions& options, const std::filesystem::path& work);
// DOSBox's run: the screens its driver dumped and the one at the end (none after the restart),
// the events setup86 saw of it and the exit code.
RunRecord DosboxRun(const std::vector<sim::Screen>& screens,
                    const std::optional<sim::Screen>& finalScreen,
                    const std::vector<std::string>& events, int exitCode);
