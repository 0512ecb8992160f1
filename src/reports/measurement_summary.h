#pragma once
// The --summarize report over a measurement CSV file: per-column figures of start-up timing files
// with a verdict against the warm or cold target, or the transition report of a transition file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/measure/sample_set.h"

namespace lx::reports {

// The whole report when the file could not be opened.
std::string csv_open_failed_text(std::string_view path_utf8);

// The error-output note for a measurement file that was not appended to because its first line is
// not `header`.
std::string csv_refused_text(std::string_view path_utf8, std::string_view header);

// The error-output note for a measurement file that could not be opened or written to.
std::string csv_append_failed_text(std::string_view path_utf8);

// The report over a file's whole text; `timing_mode` 1 is cold, anything else warm. A file that is
// not CSV text is named as such, and none of its bytes is shown.
std::string summarize_csv_text(std::string_view text, std::int32_t timing_mode);

// The start-up table of a timing file: one row per column (`names`, the last being "total"), the
// footnotes of columns with fewer samples than runs, and the verdict on the total's 95th percentile
// (300 ms cold, 100 ms warm; not judged below 20 runs).
std::string timing_summary(const std::vector<std::string>& names, const std::vector<lx::core::SampleSet>& samples,
                           bool cold);

}  // namespace lx::reports
