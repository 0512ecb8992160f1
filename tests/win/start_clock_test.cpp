/*
 * Checks the millisecond clocks by loose bounds, since real elapsed time varies: readings start
 * above zero and grow by at least 10 ms over a 20 ms sleep.
 */
#include "src/win/measure/start_clock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lx::win {
namespace {

TEST(StartClock, CountsFromTheCreationOfTheProcess) {
    const StartClock clock;
    EXPECT_GT(clock.ms_per_tick, 0);
    EXPECT_GT(clock.offset_ms, 0) << "the process existed before the clock was made";
    const double a = clock.now_ms();
    Sleep(20);
    const double b = clock.now_ms();
    EXPECT_GE(a, clock.offset_ms);
    EXPECT_GE(b - a, 10) << "milliseconds, not ticks or seconds";
}

TEST(QpcMs, AdvancesInMillisecondsFromEveryThread) {
    const double start = qpc_ms();
    std::vector<double> seen(4);
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start, so each reference stays valid and
    // each thread writes its own element without a lock.
    for (double& v : seen) threads.emplace_back([&v] { v = qpc_ms(); });
    for (auto& t : threads) t.join();
    for (double v : seen) EXPECT_GE(v, start);
    Sleep(20);
    EXPECT_GE(qpc_ms() - start, 10);
}

}  // namespace
}  // namespace lx::win
