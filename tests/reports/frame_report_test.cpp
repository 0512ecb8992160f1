/*
 * Compares the timing reports with their full text for small sample sets whose figures can be
 * worked out by hand, including sets with no samples.
 */
#include "src/reports/frame_report.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

using lx::core::SampleSet;

TEST(TransitionReport, NoChangesGiveTwoEmptyLinesAndNoRate) {
    EXPECT_EQ(transition_report({}),
              "전환 시간 (입력부터 화면에 뜰 때까지)\n  선읽기 적중: 표본 없음\n  선읽기 미적중: 표본 없음\n");
}

TEST(TransitionReport, ThreeHitsAndOneMiss) {
    // Hits are measured against 50 ms and misses against 150 ms. Fewer than 20 samples give
    // figures but no verdict.
    EXPECT_EQ(transition_report({{"a", 4, true}, {"b", 6, true}, {"c", 5, true}, {"d", 100, false}}),
              "전환 시간 (입력부터 화면에 뜰 때까지)\n"
              "  선읽기 적중: 표본 3, 중앙 5.00, 평균 5.00, 95% 6.00, 최대 6.00 ms (목표 50.00), 목표 초과 0"
              " — 판정하지 않음 (표본이 20 보다 적다)\n"
              "  선읽기 미적중: 표본 1, 중앙 100.00, 평균 100.00, 95% 100.00, 최대 100.00 ms (목표 150.00), "
              "목표 초과 0 — 판정하지 않음 (표본이 20 보다 적다)\n"
              "  선읽기 적중률: 75.00% (3/4)\n");
}

TEST(FrameReport, LinesRefreshRateAndCachePeak) {
    SampleSet draw;
    // Sorted, these are 2, 4, 6 and 20: the mean is 32/4 = 8, the median is the upper middle value
    // 6, and one of four exceeds 16.7 ms.
    for (double x : {2.0, 4.0, 20.0, 6.0}) draw.push(x);
    EXPECT_EQ(frame_line(draw, "그리기"),
              "그리기: 표본 4, 평균 8.00, 중앙 6.00, 상위1% 20.00, 최대 20.00 ms, 16.7ms 초과 1(25.00%)");
    // 3 * 1048576 / 2 bytes is 1.50 MB, and 60 Hz gives 1000/60 = 16.67 ms.
    EXPECT_EQ(frame_report(draw, SampleSet{}, 3 * 1048576 / 2, 60),
              "확대·이동 프레임\n"
              "  한 프레임 그리기: 표본 4, 평균 8.00, 중앙 6.00, 상위1% 20.00, 최대 20.00 ms, 16.7ms 초과 1(25.00%)\n"
              "  프레임 간격: 표본 없음\n"
              "  화면 주사율: 60 Hz — 한 주기 16.67 ms. 프레임 간격은 이보다 촘촘해질 수 없다\n"
              "캐시 최대 사용량: 1.50 MB\n");
    // Rates of 0 and 1 leave the refresh line out.
    for (int hz : {0, 1}) EXPECT_EQ(frame_report(draw, draw, 0, hz).find("주사율"), std::string::npos) << hz;
}

TEST(FolderNewsReport, ChangesAndListingsOnLinesOfTheirOwn) {
    SampleSet changes;
    changes.push(0.5);
    EXPECT_EQ(folder_news_report(changes, SampleSet{}),
              "폴더 소식 처리 (창 스레드)\n"
              "  바뀐 파일만: 표본 1, 평균 0.50, 중앙 0.50, 상위1% 0.50, 최대 0.50 ms, 16.7ms 초과 0(0.00%)\n"
              "  폴더 전체 목록: 표본 없음\n");
}

}  // namespace
}  // namespace lx::reports
