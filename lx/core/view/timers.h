#pragma once
// Which of the window's four timers should run, and how often. An idle viewer runs none, so it
// causes no wake-ups. The window takes a snapshot of its state, and `apply_timers` starts, restarts
// or stops a timer only where the decision differs from the one it last acted on, so a running
// timer keeps its phase across calls that change nothing.

#include <array>
#include <cstdint>

namespace lx::core {

enum TimerKind : int {
    timer_slideshow = 0,        // next picture; auto-advance countdown
    timer_resize_settled = 1,   // resolution check once a resize has been still
    timer_raw_upgrade = 2,      // ask for the sensor decode of a RAW preview on screen
    timer_animation_frame = 3,  // next frame of an animated picture
};
inline constexpr int timer_kind_count = 4;

// The window timer id of a kind.
constexpr int timer_id(int kind) { return kind + 1; }

inline constexpr std::int32_t default_slideshow_ms = 3000;
inline constexpr std::int32_t resize_settle_ms = 150;
inline constexpr std::int32_t raw_upgrade_ms = 700;

struct TimerInputs {
    bool has_window = false;
    bool minimized = false;
    bool slideshow_on = false;
    bool slideshow_interval_set = false;
    std::int32_t slideshow_interval = 0;  // ms
    bool resize_pending = false;
    bool raw_preview = false;
    bool raw_preview_full = false;
    bool sensor_requested = false;
    bool has_path = false;
    bool animated = false;
    bool paused = false;
    std::int32_t frame_delay = 0;  // ms until the next animation frame
};

struct TimerDecision {
    bool run = false;
    std::int32_t interval = 0;  // ms; 0 when not running
    friend bool operator==(const TimerDecision&, const TimerDecision&) = default;
};

TimerDecision timer_decision(int kind, const TimerInputs& in);

// What actually starts and stops timers (SetTimer and KillTimer on the window).
class TimerSink {
public:
    virtual ~TimerSink() = default;
    // Starts the timer, or restarts a running one with the new interval.
    virtual void set_timer(int id, std::int32_t interval) = 0;
    virtual void kill_timer(int id) = 0;
};

// The decisions last acted on, per kind; all stopped at first.
struct TimerRecord {
    std::array<TimerDecision, timer_kind_count> applied{};
    std::array<bool, timer_kind_count> forgotten{};

    // Forgets what was done for `kind`: the next apply calls the sink for it whatever the decision,
    // so a new size change restarts the settle wait, and a timer still running is stopped rather
    // than left firing.
    void forget(int kind);
};

// Brings the timers in line with `in`, calling the sink only for kinds whose decision changed.
void apply_timers(const TimerInputs& in, TimerRecord& record, TimerSink& sink);

}  // namespace lx::core
