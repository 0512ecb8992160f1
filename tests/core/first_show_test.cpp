/*
 * Checks how first_show_wait_ms turns a window's age and a deadline, 500 ms unless given, into
 * whole milliseconds left to wait.
 */
#include "lx/core/window/first_show.h"

#include <gtest/gtest.h>

#include <limits>

namespace lx::core {
namespace {

TEST(FirstShow, TheHiddenWindowWaitsOnlyUntilHalfASecondAfterTheStart) {
    struct Case {
        const char* what;
        double age_ms;
        std::uint32_t wait_ms;
    };
    // 500 - 120.2 leaves 379.8, expected as 380, and 499.5 leaves 0.5, expected as 1; rounding
    // down would end the wait early.
    const Case cases[] = {
        {"at the very start", 0.0, 500},
        {"a fraction is rounded up, never short of the deadline", 120.2, 380},
        {"just before the deadline", 499.5, 1},
        {"at the deadline", 500.0, 0},
        {"long past it (the window came late)", 5000.0, 0},
        {"a negative age waits the whole deadline", -10.0, 500},
        {"an age that is no number waits the whole deadline", std::numeric_limits<double>::quiet_NaN(), 500},
    };
    for (const Case& c : cases) EXPECT_EQ(first_show_wait_ms(c.age_ms), c.wait_ms) << c.what;
}

TEST(FirstShow, AnotherDeadlineIsCountedTheSameWayAndNoneShowsAtOnce) {
    EXPECT_EQ(first_show_wait_ms(100.0, 250.0), 150u);
    EXPECT_EQ(first_show_wait_ms(100.0, 0.0), 0u);
    // NaN as the deadline means no wait, the opposite of NaN as the age.
    EXPECT_EQ(first_show_wait_ms(0.0, std::numeric_limits<double>::quiet_NaN()), 0u);
}

}  // namespace
}  // namespace lx::core
