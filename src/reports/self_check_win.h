#pragma once
// The Windows half of --self-check: opening each file of the target the way the viewer does and
// measuring what came out; the checks and the text are self_check_report's.

#include "src/reports/self_check_report.h"

#include <windows.h>
#include <wincodec.h>

#include <string>

namespace lx::reports {

// One full-size, materialized decode of `path` (never colour-transformed), then cheap second
// openings for the frame count, the colour information, the capture facts and, for a GIF, the own
// reader's frames.
FileMeasure measure_file(IWICImagingFactory* factory, const std::wstring& path, const SelfCheckOptions& options);

struct SelfCheckRun {
    std::string report;  // UTF-8
    int exit_code = 0;   // self_check_exit_code; 1 as well when WIC could not be opened
};

// The whole report. `path` is a folder (all of its files), a file, or empty (the folder of the
// running executable). A null factory gives the one line that says WIC could not be opened.
SelfCheckRun self_check_report(IWICImagingFactory* factory, const std::wstring& path, const SelfCheckOptions& options);

}  // namespace lx::reports
