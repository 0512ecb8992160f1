#pragma once
// The window's zoom and pan frames: how long each counted repaint took, and how far apart counted
// repaints came. A gap of 200 ms or more is a pause, not a frame interval.

#include "lx/core/measure/sample_set.h"

namespace lx::core {

inline constexpr double frame_pause_ms = 200;

struct FrameSamples {
    SampleSet draw;
    SampleSet interval;
    bool has_previous = false;
    double previous_end_ms = 0;

    // A counted repaint that ran from `start_ms` to `end_ms` (one millisecond clock).
    void record_repaint(double start_ms, double end_ms);
};

}  // namespace lx::core
