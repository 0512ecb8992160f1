/*
 * Checks that stepping through the pages of a file stops at both ends and leaves an invalid page
 * number unchanged.
 */
#include "lx/core/view/page_steps.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(PageSteps, StayWithinThePagesWithoutWrapping) {
    struct Case { std::int32_t page, count, next, previous; } cases[] = {
        {0, 3, 1, 0},
        {1, 3, 2, 0},
        {2, 3, 2, 1},   // the last page stays
        {0, 1, 0, 0},   // a single page
        {5, 3, 5, 5},   // out of range: unchanged
        {-1, 3, -1, -1},
        {0, 0, 0, 0},
        {INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, INT32_MAX - 2},
    };
    // The largest case stops at INT32_MAX - 1, the last valid page for that count.
    for (const auto& c : cases) {
        EXPECT_EQ(next_page(c.page, c.count), c.next) << c.page << "/" << c.count;
        EXPECT_EQ(previous_page(c.page, c.count), c.previous) << c.page << "/" << c.count;
    }
    // Three presses from page 0 of 3 go 1, 2, 2.
    std::int32_t page = 0;
    for (int press = 0; press < 3; ++press) page = next_page(page, 3);
    EXPECT_EQ(page, 2);
}

}  // namespace
}  // namespace lx::core
