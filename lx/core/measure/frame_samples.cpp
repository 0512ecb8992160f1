#include "lx/core/measure/frame_samples.h"

namespace lx::core {

void FrameSamples::record_repaint(double start_ms, double end_ms) {
    draw.push(end_ms - start_ms);
    if (has_previous) {
        const double gap = end_ms - previous_end_ms;
        if (gap > 0 && gap < frame_pause_ms) interval.push(gap);
    }
    has_previous = true;
    previous_end_ms = end_ms;
}

}  // namespace lx::core
