#pragma once
// The window's timers as last set, and the one timer input that only the window's size messages
// know: whether a resize is still waiting to settle. What runs and how often is decided by
// lx/core/view/timers.h; this part sets and kills the window's timers to match. Only the window's thread
// uses it.

#include <windows.h>

#include "lx/core/view/timers.h"

namespace lx::win {

// The one timer outside the policy: it runs once, at the start, while the window waits hidden for
// its first picture, and shows it when the wait has lasted as long as it may (first_show.h).
inline constexpr UINT_PTR first_show_timer_id = 16;

class WindowTimers {
public:
    // A size message: the wait for the size to settle starts again.
    void resized();
    // The settle timer ran, or the window is going: no resize is waiting.
    void resize_settled() { resize_pending_ = false; }
    // Brings `window`'s timers in line with `in`, its window and resize facts filled in here.
    void apply(HWND window, lx::core::TimerInputs in);
    const lx::core::TimerRecord& record() const { return record_; }

private:
    bool resize_pending_ = false;
    lx::core::TimerRecord record_;
};

}  // namespace lx::win
