/*
 * Pins how raw timings become records and where recording stops. One test reads stored records
 * back field by field; the other fills a fresh log to its bound and checks that one more is
 * refused without disturbing what is there.
 */
#include "lx/core/measure/transition_log.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

TEST(TransitionLog, KeepsTheFileNameTheTimeAndTheCacheFlag) {
    TransitionLog log;
    EXPECT_TRUE(log.record(L"D:\\사진\\여름 01.jpg", 1000.0, 1012.5, true));
    EXPECT_TRUE(log.record(L"C:/pics/b.png", 2000.25, 2140.0, false));
    EXPECT_TRUE(log.record(L"plain.gif", 5.0, 5.0, false));  // zero time is kept; the report drops it
    ASSERT_EQ(log.records().size(), 3u);
    // The name is what follows the last separator, in UTF-8; the time is the difference, 1012.5 -
    // 1000.0 = 12.5.
    EXPECT_EQ(log.records()[0], (TransitionRecord{"\xEC\x97\xAC\xEB\xA6\x84 01.jpg", 12.5, true}));
    EXPECT_EQ(log.records()[1], (TransitionRecord{"b.png", 139.75, false}));
    EXPECT_EQ(log.records()[2].name, "plain.gif");
    EXPECT_DOUBLE_EQ(log.records()[2].ms, 0.0);
}

TEST(TransitionLog, StopsRecordingAtItsBound) {
    TransitionLog log;
    for (std::size_t i = 0; i < max_transitions; ++i) {
        ASSERT_TRUE(log.record(L"x\\" + std::to_wstring(i) + L".jpg", 0.0, 1.0, i % 2 == 0)) << i;
    }
    EXPECT_TRUE(log.full());
    EXPECT_FALSE(log.record(L"late.jpg", 0.0, 1.0, true));
    ASSERT_EQ(log.records().size(), max_transitions);
    EXPECT_EQ(max_transitions, 4096u);
    EXPECT_EQ(log.records().back().name, "4095.jpg");  // the first 4096 stay; later ones are dropped
}

}  // namespace
}  // namespace lx::core
