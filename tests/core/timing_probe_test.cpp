/*
 * Records named points in time and prints them as a text report and as CSV. A mark runs from the
 * latest end so far, the cursor, to its own time, while a span brings its own start and may
 * overlap what came before. The total is the latest end and not the sum of the lengths, so the two
 * differ once spans overlap.
 */
#include "lx/core/measure/timing_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

TEST(TimingProbe, EmptyProbeSaysSoUnderItsTitle) {
    TimingProbe p;
    EXPECT_EQ(p.probe_report("제목"), "제목\n  기록된 지점이 없다.\n");
    EXPECT_EQ(p.probe_report(nullptr), "시작 경로 소요 시간 (ms)\n  기록된 지점이 없다.\n");
    EXPECT_EQ(p.total_ms(), 0);
    EXPECT_EQ(p.probe_csv_header(), "total");
    EXPECT_EQ(p.probe_csv_row(), "0.000");
}

// The first file opened before the window: "open" begins before "window" ends.
TEST(TimingProbe, OverlappingSpanIsMarkedAndTotalIsTheLatestEnd) {
    TimingProbe p;
    p.mark("loader", 12.5);
    p.mark("com", 20);
    p.mark("window", 150);
    p.span("open", 30, 180);
    p.mark("present", 200.004);
    // The five lengths add up to 320.004, but "open" ran from 30 to 180 while "window" was still
    // going until 150.
    EXPECT_DOUBLE_EQ(p.total_ms(), 200.004);
    EXPECT_EQ(p.points[4].start_ms, 180) << "a mark starts where the latest end was";
    EXPECT_EQ(p.probe_report(nullptr),
              "시작 경로 소요 시간 (ms)\n"
              "  loader      12.50   (누적 12.50)\n"
              "  com          7.50   (누적 20.00)\n"
              "  window     130.00   (누적 150.00)\n"
              "  open       150.00   (누적 180.00)  ← 앞 구간과 겹쳐 돌았다\n"
              "  present     20.00   (누적 200.00)\n"
              "             200.00   합계\n"
              "  * 겹쳐 돈 구간이 있어 **구간 시간의 합은 합계보다 크다.** 합계가 실제로\n"
              "    흐른 시간이다.\n");
    EXPECT_EQ(p.probe_csv_header(), "loader,com,window,open,present,total");
    EXPECT_EQ(p.probe_csv_row(), "12.500,7.500,130.000,150.000,20.004,200.004");
}

TEST(TimingProbe, SeventeenthPointIsDroppedWithAFootnote) {
    TimingProbe p;
    for (int i = 1; i <= 16; ++i) p.mark("s", i);
    p.mark("late", 100);
    p.span("late", 0, 100);
    // There is room for 16 points. A dropped one moves neither the cursor nor the total, so both
    // stay at 16 and not 100.
    EXPECT_EQ(p.count, 16);
    EXPECT_TRUE(p.overflowed);
    EXPECT_EQ(p.cursor_ms, 16);
    EXPECT_EQ(p.total_ms(), 16);
    const std::string text = p.probe_report("t");
    EXPECT_EQ(text.find("late"), std::string::npos);
    EXPECT_NE(text.find("      16.00   합계\n  * 기록 자리가 모자라 일부 지점이 빠졌다.\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("겹쳐"), std::string::npos);
}

TEST(TimingProbe, OutOfOrderTimesAreClamped) {
    TimingProbe p;
    p.mark("a", 10);
    p.mark("back", 5);  // earlier than the cursor: a zero-length point at 5
    p.mark("b", 12);    // the cursor stayed at 10
    // An end before its start is raised to the start, giving a point of no length at 40 that still
    // moves the cursor there. The mark at 35 that follows is therefore late and shrinks to 35..35.
    p.span("reversed", 40, 30);
    p.mark(nullptr, 35);
    struct Want { const char* name; double start, end; } want[] = {
        {"a", 0, 10}, {"back", 5, 5}, {"b", 10, 12}, {"reversed", 40, 40}, {"", 35, 35},
    };
    ASSERT_EQ(p.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(p.points[i].name, want[i].name) << i;
        EXPECT_EQ(p.points[i].start_ms, want[i].start) << i;
        EXPECT_EQ(p.points[i].end_ms, want[i].end) << i;
    }
    EXPECT_EQ(p.cursor_ms, 40);
    const std::string text = p.probe_report("t");
    EXPECT_NE(text.find("back  "), std::string::npos);
    EXPECT_NE(text.find("(누적 5.00)  ← 앞 구간과 겹쳐 돌았다\n"), std::string::npos) << text;

    TimingProbe negative;
    negative.mark("early", -3);
    EXPECT_EQ(negative.total_ms(), 0) << "the total never falls below 0";
}

// The name column is as wide as the longest name in bytes, 16 here, so "x" gets 15 spaces of
// padding. A number too wide for its field pushes the rest of the line right and is not cut.
TEST(TimingProbe, KoreanNamesArePaddedByTheirUtf8Length) {
    TimingProbe p;
    p.mark("디코더 열기", 1.5);  // 16 bytes
    p.mark("사슬 형식", 2);      // 13 bytes
    p.mark("x", 1234567.891);
    EXPECT_EQ(p.probe_report("첫 장을 푸는 사슬 (ms) — 위 `open` 의 안이다"),
              "첫 장을 푸는 사슬 (ms) — 위 `open` 의 안이다\n"
              "  디코더 열기      1.50   (누적 1.50)\n"
              "  사슬 형식         0.50   (누적 2.00)\n"
              "  x                 1234565.89   (누적 1234567.89)\n"
              "                    1234567.89   합계\n");
}

}  // namespace
}  // namespace lx::core
