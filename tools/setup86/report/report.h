// report/: the HTML report of a run, from the screens and log it recorded.
//
// The run report: one self-contained HTML page that shows a run as a storyboard (each screen
// in its colours, what the user did at it, the log lines between screens, the exit code), or
// the simulated PC's and DOSBox's runs of one key script side by side with the cells that
// differ marked.
#pragma once

#include <string>

#include "report/report_record.h"

// The page; with dosbox, the two runs side by side.
std::string ReportPage(const std::string& title, const RunRecord& run,
                       const RunRecord* dosbox = nullptr);
// Throws std::runtime_error when the file cannot be written.
void WriteReportFile(const std::string& path, const std::string& page);
