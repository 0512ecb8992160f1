/*
 * Passes the timer policy's decisions on to SetTimer and KillTimer, with the pending resize and
 * the record of set timers kept between calls.
 */
#include "src/win/window/window_timers.h"

#include <cstdint>

namespace lx::win {

void WindowTimers::resized() {
    resize_pending_ = true;
    // Dropping the record lets the next apply set the settle timer anew, though it may still be
    // running.
    record_.forget(lx::core::timer_resize_settled);
}

void WindowTimers::apply(HWND window, lx::core::TimerInputs in) {
    if (window == nullptr) return;
    struct Sink : lx::core::TimerSink {
        HWND window;
        explicit Sink(HWND w) : window(w) {}
        void set_timer(int id, std::int32_t interval) override {
            SetTimer(window, static_cast<UINT_PTR>(id), static_cast<UINT>(interval), nullptr);
        }
        void kill_timer(int id) override { KillTimer(window, static_cast<UINT_PTR>(id)); }
    } sink(window);
    in.has_window = true;
    in.resize_pending = resize_pending_;
    lx::core::apply_timers(in, record_, sink);
}

}  // namespace lx::win
