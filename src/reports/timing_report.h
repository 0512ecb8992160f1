#pragma once
// The start-up report and the two lines that open every post-run report: the conditions the
// measurement ran under and what became of the first file's early decode.

#include <string>

#include "lx/core/measure/timing_probe.h"
#include "src/app/options.h"
#include "src/reports/early_decode_record.h"

namespace lx::reports {

// The options that shape a measurement as one UTF-8 line, then an empty line. The display area
// is named only when both of its sides are at least 1.
std::string conditions_line(const lx::app::Options& options, ClientSize display_area);

// One UTF-8 line on whether the first file was decoded ahead of the window and whether that
// work could be kept.
std::string first_file_line(const EarlyDecodeRecord& record);

// The conditions, the first-file line, the start path's points and, when it holds any, the
// first picture's decode chain.
std::string timing_report(const lx::app::Options& options, ClientSize display_area,
                          const EarlyDecodeRecord& early, const lx::core::TimingProbe& startup,
                          const lx::core::TimingProbe& chain);

}  // namespace lx::reports
