/*
 * Checks Slideshow, built from an interval in milliseconds and a number of automatic flips:
 * start_once and toggle switch it, and flipped reports each flip and returns true when that flip
 * ends the run.
 */
#include "lx/core/view/slideshow.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(Slideshow, StartsOnceWhenAskedForAndTogglesAfterwards) {
    Slideshow none(0, 0);
    EXPECT_FALSE(none.start_once()) << "no interval: no automatic start";
    EXPECT_FALSE(none.on());
    none.toggle();
    EXPECT_TRUE(none.on()) << "the key still starts it";

    Slideshow asked(3000, 0);
    EXPECT_TRUE(asked.start_once());
    EXPECT_TRUE(asked.on());
    asked.toggle();
    EXPECT_FALSE(asked.start_once()) << "a slideshow the user stopped is not started again";
    EXPECT_FALSE(asked.on());
    EXPECT_FALSE(asked.flipped());
    EXPECT_EQ(asked.interval_ms(), 3000);

    // Negative arguments count as zero, so no auto-advance is set up.
    Slideshow negative(-5, -2);
    EXPECT_EQ(negative.interval_ms(), 0);
    EXPECT_FALSE(negative.auto_advancing());
}

TEST(Slideshow, AutoAdvanceFlipsAsFastAsItCanAndEndsOnTheLastFlip) {
    Slideshow run(0, 2);
    EXPECT_EQ(run.interval_ms(), 1);
    EXPECT_TRUE(run.auto_advancing());
    EXPECT_TRUE(run.start_once());
    // Two flips were asked for: the first returns false and leaves it on, the second returns true
    // and switches it off.
    EXPECT_FALSE(run.flipped());
    EXPECT_TRUE(run.on());
    EXPECT_TRUE(run.flipped());
    EXPECT_FALSE(run.on());
    EXPECT_FALSE(run.auto_advancing());

    Slideshow paced(500, 1);
    EXPECT_EQ(paced.interval_ms(), 500) << "an interval given is kept";
}

}  // namespace
}  // namespace lx::core
