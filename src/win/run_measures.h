#pragma once
// The measurement records a run keeps while the window lives (start-up marks, the decode chain's
// stages, transitions and frame times, memory samples, the cache's peak, the sizes the redraws were
// measured at). The window writes them as it works; run_records() copies them out for the reports
// printed after the window is gone (run_records.h).

#include <cstdint>

#include "lx/core/frame_samples.h"
#include "lx/core/memory_samples.h"
#include "lx/core/timing_probe.h"
#include "lx/core/transition_log.h"
#include "lx/core/viewport.h"
#include "src/reports/early_decode_record.h"
#include "src/win/start_clock.h"

namespace lx::win {

struct RunMeasures {
    // The start-up clock and marks; either may be null.
    const StartClock* clock = nullptr;
    lx::core::TimingProbe* startup_probe = nullptr;
    // The first picture's decode started before the window, and what became of it.
    reports::EarlyDecodeRecord early;
    double early_decode_start_ms = -1.0;
    // The stages of the first picture's decode chain, copied once.
    lx::core::TimingProbe chain_probe;
    bool chain_copied = false;
    bool first_present_recorded = false;
    lx::core::TransitionLog transitions;
    lx::core::FrameSamples frames;
    lx::core::MemorySamples memory_samples;
    std::uint64_t peak_cache_bytes = 0;
    // One decoded copy of the picture on screen when the window closed.
    std::uint64_t closing_bytes = 0;
    // The client size of the last measured redraw, and the last non-empty one.
    lx::core::PixelSize measured_client;
    lx::core::PixelSize last_client;
};

}  // namespace lx::win
