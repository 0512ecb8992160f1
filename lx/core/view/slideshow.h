#pragma once
// The slideshow: whether it runs, its interval, the one automatic start once the first picture is
// on screen, and an auto-advance run that flips a number of times and then ends the program. The
// window sets its timers from `on` and `interval_ms` (timers.h) and flips on each tick.

#include <cstdint>

namespace lx::core {

class Slideshow {
public:
    // Negative values are taken as 0. An auto-advance run without an interval flips as fast as
    // pictures are shown (an interval of 1 ms).
    Slideshow(std::int32_t interval_ms, std::int32_t auto_advance);

    // The first picture is on screen: a slideshow asked for from the start begins, once. True when
    // it began now.
    bool start_once();
    void toggle() { on_ = !on_; }
    void stop() { on_ = false; }
    // One tick has flipped a picture. True when that used up an auto-advance run: the slideshow is
    // then off and the window is to close.
    bool flipped();

    bool on() const { return on_; }
    std::int32_t interval_ms() const { return interval_ms_; }
    // An auto-advance run is still counting down.
    bool auto_advancing() const { return auto_advance_ > 0; }

private:
    std::int32_t interval_ms_;
    std::int32_t auto_advance_;
    bool on_ = false;
    bool started_ = false;
};

}  // namespace lx::core
