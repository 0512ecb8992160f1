#include "lx/core/view/timers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lx::core {
namespace {

using testing::InSequence;
using testing::StrictMock;

TimerInputs window() {
    TimerInputs in;
    in.has_window = true;
    return in;
}

constexpr TimerDecision off{};
constexpr TimerDecision every(std::int32_t ms) { return {true, ms}; }

TEST(TimerDecision, IdleViewerRunsNothing) {
    TimerInputs in = window();
    in.has_path = true;
    for (int kind = -1; kind <= timer_kind_count; ++kind) EXPECT_EQ(timer_decision(kind, in), off) << kind;

    // Without a window nothing runs, whatever else is asked for.
    TimerInputs busy = window();
    busy.slideshow_on = busy.resize_pending = busy.has_path = busy.raw_preview = busy.animated = true;
    busy.frame_delay = 40;
    busy.has_window = false;
    for (int kind = 0; kind < timer_kind_count; ++kind) EXPECT_EQ(timer_decision(kind, busy), off);
}

TEST(TimerDecision, SlideshowInterval) {
    TimerInputs in = window();
    in.slideshow_on = true;
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(3000));
    in.slideshow_interval = 500;  // a value without its flag is not used
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(3000));
    in.slideshow_interval_set = true;
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(500));
    in.slideshow_interval = 1;  // auto-advance
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(1));
    in.slideshow_interval = 0;
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(3000));
    in.minimized = true;  // minimising does not pause a slideshow
    EXPECT_EQ(timer_decision(timer_slideshow, in), every(3000));
    in.slideshow_on = false;
    EXPECT_EQ(timer_decision(timer_slideshow, in), off);
}

TEST(TimerDecision, ResizeAndRawUpgrade) {
    TimerInputs in = window();
    in.resize_pending = true;
    EXPECT_EQ(timer_decision(timer_resize_settled, in), every(150));

    in.has_path = in.raw_preview = true;
    EXPECT_EQ(timer_decision(timer_raw_upgrade, in), every(700));
    struct Case { bool has_path, raw_preview, full, requested; } stopped[] = {
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},  // a preview of nearly sensor size is never upgraded
        {true, true, false, true},  // asked once already
    };
    for (const auto& c : stopped) {
        TimerInputs s = window();
        s.has_path = c.has_path;
        s.raw_preview = c.raw_preview;
        s.raw_preview_full = c.full;
        s.sensor_requested = c.requested;
        EXPECT_EQ(timer_decision(timer_raw_upgrade, s), off);
    }
}

TEST(TimerDecision, AnimationFrame) {
    TimerInputs in = window();
    in.animated = true;
    in.frame_delay = 70;
    EXPECT_EQ(timer_decision(timer_animation_frame, in), every(70));
    TimerInputs paused = in;
    paused.paused = true;
    TimerInputs minimized = in;
    minimized.minimized = true;
    TimerInputs no_delay = in;
    no_delay.frame_delay = 0;
    TimerInputs still = in;
    still.animated = false;
    for (const auto& s : {paused, minimized, no_delay, still}) {
        EXPECT_EQ(timer_decision(timer_animation_frame, s), off);
    }
}

class MockSink : public TimerSink {
public:
    MOCK_METHOD(void, set_timer, (int id, std::int32_t interval), (override));
    MOCK_METHOD(void, kill_timer, (int id), (override));
};

TEST(ApplyTimers, CallsOnlyWhereTheDecisionChanged) {
    StrictMock<MockSink> sink;
    TimerRecord record;
    TimerInputs in = window();

    apply_timers(in, record, sink);  // everything off, as at construction: no call

    in.slideshow_on = true;
    in.animated = true;
    in.frame_delay = 100;
    {
        InSequence order;
        EXPECT_CALL(sink, set_timer(1, 3000));
        EXPECT_CALL(sink, set_timer(4, 100));
    }
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);

    apply_timers(in, record, sink);  // unchanged: running timers keep their phase

    // Equal frame delays keep the period; a new delay re-arms only the animation timer.
    in.frame_delay = 60;
    EXPECT_CALL(sink, set_timer(4, 60));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);

    // Minimising stops the animation and leaves the slideshow; restoring re-arms it.
    in.minimized = true;
    EXPECT_CALL(sink, kill_timer(4));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);
    in.minimized = false;
    EXPECT_CALL(sink, set_timer(4, 60));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);

    // Window destruction clears every input.
    EXPECT_CALL(sink, kill_timer(1));
    EXPECT_CALL(sink, kill_timer(4));
    apply_timers(window(), record, sink);
}

TEST(ApplyTimers, EachSizeChangeRestartsTheSettleWait) {
    StrictMock<MockSink> sink;
    TimerRecord record;
    TimerInputs in = window();
    in.resize_pending = true;

    // Three size changes in a row: each one restarts the 150 ms wait.
    EXPECT_CALL(sink, set_timer(2, 150)).Times(3);
    for (int change = 0; change < 3; ++change) {
        record.forget(timer_resize_settled);
        apply_timers(in, record, sink);
    }
    apply_timers(in, record, sink);  // a call that is not a size change leaves it running
    testing::Mock::VerifyAndClearExpectations(&sink);

    // The timer fires once the size has been still: pending cleared, timer stopped.
    in.resize_pending = false;
    EXPECT_CALL(sink, kill_timer(2));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);

    // A forgotten record whose timer may still run is stopped, not left firing.
    in.resize_pending = true;
    EXPECT_CALL(sink, set_timer(2, 150));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);
    record.forget(timer_resize_settled);
    in.resize_pending = false;
    EXPECT_CALL(sink, kill_timer(2));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);
    apply_timers(in, record, sink);
}

TEST(ApplyTimers, RawUpgradeFiresOnce) {
    StrictMock<MockSink> sink;
    TimerRecord record;
    TimerInputs in = window();
    in.has_path = in.raw_preview = true;
    EXPECT_CALL(sink, set_timer(3, 700));
    apply_timers(in, record, sink);
    testing::Mock::VerifyAndClearExpectations(&sink);
    // The tick asks for the sensor decode; the timer stops.
    in.sensor_requested = true;
    EXPECT_CALL(sink, kill_timer(3));
    apply_timers(in, record, sink);
}

}  // namespace
}  // namespace lx::core
