/*
 * Holds a slideshow's on/off state, begun automatically at most once and switched off when an
 * auto-advance run ends.
 */
#include "lx/core/view/slideshow.h"

#include <algorithm>

#include "lx/core/input/command_steps.h"

namespace lx::core {

Slideshow::Slideshow(std::int32_t interval_ms, std::int32_t auto_advance)
    : interval_ms_(std::max(interval_ms, 0)), auto_advance_(std::max(auto_advance, 0)) {
    // start_once refuses an interval of 0, so the run would never begin by itself.
    if (auto_advance_ > 0 && interval_ms_ == 0) interval_ms_ = 1;
}

bool Slideshow::start_once() {
    if (interval_ms_ <= 0 || started_) return false;
    started_ = true;
    on_ = true;
    return true;
}

bool Slideshow::flipped() {
    if (!auto_advance_step(auto_advance_)) return false;
    on_ = false;
    return true;
}

}  // namespace lx::core
