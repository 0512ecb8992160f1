#include "src/win/idle_watch.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using Counts = std::vector<std::pair<std::uint32_t, std::int64_t>>;

TEST(PumpMessagesFor, CountsMessagesAndTimersAndStopsAtAQuitWithoutPostingItAgain) {
    MSG stale;
    while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    const DWORD thread = GetCurrentThreadId();
    PostThreadMessageW(thread, WM_TIMER, 9, 0);
    PostThreadMessageW(thread, WM_APP + 1, 0, 0);
    PostThreadMessageW(thread, WM_TIMER, 9, 0);
    PostQuitMessage(3);  // taken only once the queue is otherwise empty
    PostThreadMessageW(thread, WM_APP + 2, 0, 0);

    lx::core::IdleRecord record;
    record.wakeups = 99;  // cleared by the pump
    EXPECT_TRUE(pump_messages_for(30, &record));
    EXPECT_TRUE(record.active);
    EXPECT_EQ(record.wakeups, 1);
    EXPECT_EQ(record.messages, 5);
    EXPECT_EQ(record.message_counts, (Counts{{WM_TIMER, 2}, {WM_QUIT, 1}, {WM_APP + 1, 1}, {WM_APP + 2, 1}}));
    EXPECT_EQ(record.timer_counts, (Counts{{9, 2}}));

    MSG next;
    EXPECT_FALSE(PeekMessageW(&next, nullptr, 0, 0, PM_NOREMOVE));  // the quit is not posted again
}

TEST(PumpMessagesFor, ANonPositiveTimeReturnsAtOnceAndAQuietQueueRunsOut) {
    lx::core::IdleRecord record;
    EXPECT_FALSE(pump_messages_for(0, &record));
    EXPECT_TRUE(record.active);
    EXPECT_FALSE(pump_messages_for(0.2, nullptr));
}

TEST(CpuSnapshot, ReadsBothClocks) {
    const lx::core::CpuSnapshot a = cpu_snapshot();
    volatile double sink = 0;
    for (int i = 0; i < 20000000; ++i) sink = sink + i;
    const lx::core::CpuSnapshot b = cpu_snapshot();
    EXPECT_GT(b.wall_s, a.wall_s);
    EXPECT_GT(b.cpu_s, 0);
    EXPECT_GE(b.cpu_s, a.cpu_s);
}

}  // namespace
}  // namespace lx::win
