/*
 * Checks the report that says whether the program was idle, built from two CPU snapshots and an
 * IdleRecord filled in by hand. The snapshots give elapsed time and CPU time by subtraction, while
 * the record tells what happened in between: settling, wakeups, messages and cache work. The CPU
 * share is judged only when nothing in the record, and no short observation, makes the measurement
 * meaningless. Messages are counted first, then sorted, and only then reported.
 */
#include "src/reports/idle_report.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

using lx::core::CpuSnapshot;
using lx::core::IdleRecord;

// begin() is called as for a run that got past settling. The test of a window closed too early
// leaves it out, and its report has no settling or message lines.
IdleRecord measured(double settle_seconds) {
    IdleRecord r;
    r.begin();
    r.settle_seconds = settle_seconds;
    return r;
}

TEST(IdleReport, AStillPictureThatSettledAtOnceAndCountedNothingPasses) {
    IdleRecord r = measured(2);
    // The cache lines appear once this is set, even with every count at zero.
    r.cache_delta.valid = true;
    // Each snapshot holds seconds of clock time, then of CPU time. Here 10 s passed with 0.0005 s
    // of CPU, which is 0.5 ms and 0.005 %, under the 0.10 % limit. The heading keeps just the file
    // name.
    EXPECT_EQ(idle_report(report_heading("유휴 CPU", L"C:\\사진\\a.jpg"), {100, 1}, {110, 1.0005}, r),
              "유휴 CPU — a.jpg\n"
              "  관찰 10.0 초 동안 CPU 시간 0.5 ms\n"
              "  사용률 0.0050 % (코어 하나를 100 으로 본 값)\n"
              "  자리 잡기: 2.0 초 기다린 뒤부터 쟀다\n"
              "  판정: 통과 (상한 0.10 % 아래)\n"
              "  메시지 고리: 깨어남 0 번, 처리한 메시지 0 개 (초당 0.0 번)\n"
              "  캐시: 계획 0 번 · 읽기 0 번 · 담기 0 번\n"
              "    버린 까닭 — 계획 밖 0 · 예산 초과 0\n");
}

// The CPU share would be 0.2 / 10 = 2 %, far over the limit, but a running animation means no
// verdict. 12 wakeups and 10 + 1 messages leave one wakeup with nothing to do, and 12 over 10 s is
// 1.2 a second.
TEST(IdleReport, AnAnimationIsNotJudgedAndNamesItsTimerAsOurs) {
    IdleRecord r = measured(2);
    r.animated = true;
    r.wakeups = 12;
    for (int i = 0; i < 10; ++i) r.count_message(0x0113, 4);
    r.count_message(0x000F, 0);
    // Called after the last count_message and before the report, whose lines are expected with the
    // largest count first.
    r.sort_counts();
    const std::string text = idle_report(report_heading("유휴 CPU", L"a.gif"), {0, 0}, {10, 0.2}, r);
    EXPECT_NE(text.find("  판정: 하지 않음 (재는 동안 애니메이션이 돌았다. 유휴를 잰 값이 아니다)\n"
                        "  메시지 고리: 깨어남 12 번, 처리한 메시지 11 개 (초당 1.2 번)\n"
                        "    10 번  WM_TIMER (타이머가 찼다)\n"
                        "    1 번  WM_PAINT (다시 그려 달라)\n"
                        "    타이머 4 번: 10 번  ← 우리 타이머다\n"
                        "    깨어났는데 처리할 것이 없던 횟수 1\n"
                        "  어디를 볼 것인가: **이 값은 유휴가 아니다.** 재는 동안 애니메이션이\n"),
              std::string::npos)
        << text;
}

TEST(IdleReport, VerdictLinesAndCacheAdvice) {
    IdleRecord slideshow = measured(2);
    slideshow.slideshow_on = true;
    EXPECT_NE(idle_report("h", {0, 0}, {30, 3}, slideshow).find("  판정: 하지 않음 (재는 동안 스스로 넘어갔다."),
              std::string::npos);
    EXPECT_NE(idle_report("h", {0, 0}, {30, 3}, slideshow).find("어디를 볼 것인가: **이 값은 유휴가 아니다.** 재는 동안 슬라이드쇼가"),
              std::string::npos);

    IdleRecord busy = measured(10);
    busy.settle_failed = true;
    // The counts are plans, reads, stores, then discards outside the plan and over budget. Five
    // against one points to a plan that keeps changing; the next record has only budget discards
    // and gets the advice about the cache limit.
    busy.cache_delta = {true, 9, 8, 8, 5, 1};
    const std::string settling = idle_report("h", {0, 0}, {10, 1}, busy);
    EXPECT_NE(settling.find("  자리 잡기: 10.0 초 기다린 뒤부터 쟀다 — **끝까지 조용해지지 않았다**\n"
                            "  판정: 하지 않음 (자리 잡기를 기다렸으나 끝나지 않았다."),
              std::string::npos)
        << settling;
    EXPECT_NE(settling.find("    → **계획이 흔들린다.**"), std::string::npos);

    IdleRecord over = measured(2);
    over.cache_delta = {true, 0, 0, 0, 0, 3};
    // 1 s of CPU in 10 s is 10 %, so this fails. No message was counted, so the advice says the
    // message loop was asleep.
    const std::string failed = idle_report("h", {0, 0}, {10, 1}, over);
    EXPECT_NE(failed.find("  판정: **미달** (상한 0.10 % 를 넘었다. 어딘가 도는 것이 있다)\n"), std::string::npos);
    EXPECT_NE(failed.find("    → **캐시 상한이 계획을 담지 못한다.**"), std::string::npos);
    EXPECT_NE(failed.find("어디를 볼 것인가: **메시지 고리는 잠들어 있었다.**"), std::string::npos);

    // No CPU time at all would pass, but 5 s is below the 10 s needed for a verdict.
    const std::string five = idle_report("h", {0, 0}, {5, 0}, measured(2));
    EXPECT_NE(five.find("  판정: 하지 않음 (관찰이 10 초보다 짧다)\n"), std::string::npos);
    EXPECT_NE(five.find("어디를 볼 것인가: 가르지 못했다."), std::string::npos);
}

TEST(IdleReport, AWindowClosedWhileSettlingMeasuredNothing) {
    IdleRecord r;
    r.closed_while_settling = true;
    // An empty path becomes "빈 창" in the heading. Both snapshots are zero, so no time has passed,
    // and the share must print as 0 and not come from a division by zero.
    EXPECT_EQ(idle_report(report_heading("유휴 CPU", L""), {}, {}, r),
              "유휴 CPU — 빈 창\n"
              "  관찰 0.0 초 동안 CPU 시간 0.0 ms\n"
              "  사용률 0.0000 % (코어 하나를 100 으로 본 값)\n"
              "  판정: 하지 않음 (자리를 잡는 동안 창이 닫혀 잰 것이 없다)\n");
}

// Known numbers come from a table. Others go by range: from 0x8000 they are shown as an offset, so
// 0x8005 is +5, from 0xC000 as registered messages, and below both as plain hex.
TEST(MessageName, TableAndRanges) {
    EXPECT_EQ(message_name(0x000F), "WM_PAINT (다시 그려 달라)");
    EXPECT_EQ(message_name(0x8002), "우리 메시지 (폴더를 훑어라)");
    EXPECT_EQ(message_name(0x02A3), "WM_0x02A3");
    EXPECT_EQ(message_name(0x8005), "우리 메시지 +5");
    EXPECT_EQ(message_name(0xC0DE), "등록된 메시지 0xC0DE (시스템이 이름으로 나눠 준 자리)");
}

}  // namespace
}  // namespace lx::reports
