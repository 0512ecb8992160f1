/*
 * Checks the record of messages seen during an idle measurement and the verdicts drawn from it.
 * Messages are counted into the record and sorted; two CPU snapshots give a passed, failed or
 * too-short verdict, and classify_idle joins both into one numeric code. A record has to be
 * started with begin() before it can be classified.
 */
#include "lx/core/measure/idle_record.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// The order is wall time, then CPU time, both in seconds.
constexpr CpuSnapshot at(double wall, double cpu) { return {wall, cpu}; }

TEST(IdleRecord, CountsAndOrdersTiesByNumber) {
    IdleRecord r;
    r.begin();
    // The 4 is passed with all five messages but counts only for 0x0113, the timer message, so
    // timer 4 ends with 2.
    for (std::uint32_t m : {0x0113u, 0x000Fu, 0x0113u, 0x000Fu, 0x8001u}) r.count_message(m, 4);
    r.count_message(0x0113, 7);
    r.sort_counts();
    EXPECT_EQ(r.messages, 6);
    using Counts = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    EXPECT_EQ(r.message_counts, (Counts{{0x0113, 3}, {0x000F, 2}, {0x8001, 1}}));
    EXPECT_EQ(r.timer_counts, (Counts{{4, 2}, {7, 1}}));
    // Set by hand in the wrong order: with equal counts, the smaller number must come first.
    r.message_counts = {{0x0113, 2}, {0x000F, 2}};
    r.sort_counts();
    EXPECT_EQ(r.message_counts, (Counts{{0x000F, 2}, {0x0113, 2}}));
}

TEST(CpuVerdict, ShortPassedAndFailed) {
    EXPECT_EQ(cpu_verdict(at(0, 0), at(9.99, 0)), idle_too_short);
    EXPECT_EQ(cpu_verdict(at(5, 0), at(4, 0)), idle_too_short);  // a clock that went back is 0 s
    // Over 10 s, 0.009 s of CPU is 0.09% and passes, while 0.02 s is 0.2% and fails. A span of
    // exactly 10 s is long enough; 9.99 s is not.
    EXPECT_EQ(cpu_verdict(at(0, 1), at(10, 1.009)), idle_passed);
    EXPECT_EQ(cpu_verdict(at(0, 1), at(10, 1.02)), idle_failed);
}

TEST(ClassifyIdle, FirstMatchWins) {
    struct Case {
        const char* what;
        std::int64_t prefetched, paints, animation_ticks, other_ticks, wakeups;
        double cpu_s;
        std::int32_t code;
    };
    // The rows run over 20 s and change one cause at a time. With three prefetched pictures, 20
    // paints are still put down to the prefetch, but 50 are not.
    const Case cases[] = {
        {"passed", 0, 0, 0, 0, 0, 0.0, 3},
        {"prefetch", 3, 20, 0, 0, 60, 1.0, 4},
        {"paints outweigh prefetch", 3, 50, 0, 0, 60, 1.0, 5},
        {"paints", 0, 5, 0, 0, 5, 1.0, 5},
        {"animation timer", 0, 0, 3, 0, 3, 1.0, 6},
        {"another timer", 0, 0, 0, 3, 3, 1.0, 6},
        {"many other wake-ups", 0, 0, 0, 0, 30, 1.0, 7},
        {"a quiet loop", 0, 0, 0, 0, 2, 1.0, 8},
    };
    for (const Case& c : cases) {
        IdleRecord r;
        r.begin();
        for (int i = 0; i < c.prefetched; ++i) r.count_message(message_prefetched, 0);
        for (int i = 0; i < c.paints; ++i) r.count_message(message_paint, 0);
        for (int i = 0; i < c.animation_ticks; ++i) r.count_message(message_timer, animation_timer_id);
        for (int i = 0; i < c.other_ticks; ++i) r.count_message(message_timer, 9);
        r.wakeups = c.wakeups;
        EXPECT_EQ(classify_idle(at(0, 0), at(20, c.cpu_s), r), c.code) << c.what;
    }
    IdleRecord flags;
    flags.begin();
    // All three flags start set and are cleared in turn, which shows their precedence: slideshow
    // 0, then failed settling 2, then animation 1. Each comes before the pass that zero CPU time
    // would give.
    flags.slideshow_on = flags.settle_failed = flags.animated = true;
    EXPECT_EQ(classify_idle(at(0, 0), at(20, 0), flags), 0);
    flags.slideshow_on = false;
    EXPECT_EQ(classify_idle(at(0, 0), at(20, 0), flags), 2);
    flags.settle_failed = false;
    EXPECT_EQ(classify_idle(at(0, 0), at(20, 0), flags), 1);
    EXPECT_EQ(classify_idle(at(0, 0), at(5, 1), IdleRecord{}), 9);  // never ran
    IdleRecord quiet;
    quiet.begin();
    EXPECT_EQ(classify_idle(at(0, 0), at(5, 1), quiet), 9);  // too short
}

}  // namespace
}  // namespace lx::core
