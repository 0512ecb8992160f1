/*
 * Decides from a snapshot of the window's state which timers run, then brings the real ones in
 * line. apply_timers compares each decision with the one recorded for that kind and calls the sink
 * on a difference or a forgotten slot. The record must therefore persist between calls.
 */
#include "lx/core/view/timers.h"

#include <cstddef>

namespace lx::core {
namespace {

TimerDecision running(std::int32_t interval) { return {true, interval}; }

}  // namespace

TimerDecision timer_decision(int kind, const TimerInputs& in) {
    if (!in.has_window) return {};
    switch (kind) {
        case timer_slideshow:
            // Minimising does not pause a slideshow.
            if (!in.slideshow_on) return {};
            return running(in.slideshow_interval_set && in.slideshow_interval > 0
                               ? in.slideshow_interval
                               : default_slideshow_ms);
        case timer_resize_settled:
            return in.resize_pending ? running(resize_settle_ms) : TimerDecision{};
        case timer_raw_upgrade:
            // Once sensor_requested is set the decision turns to stopped, so the next apply kills
            // the timer instead of letting it repeat.
            return (in.has_path && in.raw_preview && !in.raw_preview_full && !in.sensor_requested)
                       ? running(raw_upgrade_ms)
                       : TimerDecision{};
        case timer_animation_frame:
            return (in.animated && !in.paused && !in.minimized && in.frame_delay > 0)
                       ? running(in.frame_delay)
                       : TimerDecision{};
        default:
            return {};
    }
}

void TimerRecord::forget(int kind) {
    // The kind indexes a fixed array, so one out of range is ignored.
    if (kind >= 0 && kind < timer_kind_count) forgotten[static_cast<std::size_t>(kind)] = true;
}

void apply_timers(const TimerInputs& in, TimerRecord& record, TimerSink& sink) {
    for (int kind = 0; kind < timer_kind_count; ++kind) {
        const TimerDecision decision = timer_decision(kind, in);
        const auto slot = static_cast<std::size_t>(kind);
        TimerDecision& last = record.applied[slot];
        // A forgotten slot gets through even when the decision is equal, which is how an unchanged
        // 150 ms settle wait starts afresh.
        if (decision == last && !record.forgotten[slot]) continue;
        record.forgotten[slot] = false;
        if (decision.run) {
            sink.set_timer(timer_id(kind), decision.interval);
        } else {
            sink.kill_timer(timer_id(kind));
        }
        last = decision;
    }
}

}  // namespace lx::core
