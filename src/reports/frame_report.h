#pragma once
// The transition and frame-time report: how long picture changes took from the input to the
// screen, split by whether the prefetch cache had the picture ready, and how long zoom and pan
// repaints took and how far apart they came.

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/measure/sample_set.h"
#include "lx/core/measure/transition_log.h"
#include "src/app/options.h"
#include "src/reports/early_decode_record.h"

namespace lx::reports {

// Hits judged against 50 ms, misses against 150 ms, and the hit rate when there was any change.
std::string transition_report(const std::vector<lx::core::TransitionRecord>& records);

// "label: " and the count, mean, median, top 1 %, maximum and the share above one 60 Hz period;
// no line end.
// The window's time on the folder follower's notes, one line for notes with changes and one for
// notes with a whole listing.
std::string folder_news_report(const lx::core::SampleSet& changes, const lx::core::SampleSet& listings);

std::string frame_line(const lx::core::SampleSet& samples, const std::string& label);

// Draw and interval lines, the refresh rate when it is known (above 1), the cache's peak.
std::string frame_report(const lx::core::SampleSet& draw_samples, const lx::core::SampleSet& interval_samples,
                         std::uint64_t cache_peak_bytes, std::int32_t refresh_hz);

// The conditions line, then the transition and frame reports.
std::string frame_stats_report(const lx::app::Options& options, ClientSize display_area,
                               const std::vector<lx::core::TransitionRecord>& records,
                               const lx::core::SampleSet& draw_samples, const lx::core::SampleSet& interval_samples,
                               std::uint64_t cache_peak_bytes, std::int32_t refresh_hz);

}  // namespace lx::reports
