/*
 * Checks how the text of a measurement CSV becomes a report. The text must first pass as a CSV at
 * all; then its header decides between a start-up summary, the transition report and a message
 * that the header is unknown. Rows that cannot be read are skipped without stopping the rest. The
 * second argument picks the target, 0 for warm and 1 for cold starts. No test here opens a file.
 */
#include "src/reports/measurement_summary.h"

#include <gtest/gtest.h>

#include "src/reports/frame_report.h"

namespace lx::reports {
namespace {

constexpr const char* header = "image,loader,open,total\r\n";

// `runs` rows (at most 20) whose totals rise from 80, the 19th and 20th being 100 and 101, so that
// the 95th percentile of 20 runs is exactly 100; open is 0 in the first `zero_opens` rows.
std::string timing_csv(int runs, int zero_opens = 0) {
    std::string text = header;
    for (int i = 0; i < runs; ++i) {
        const int total = i == 18 ? 100 : i == 19 ? 101 : 80 + i;
        // The picture name contains a comma, so each row has one field more than the header. The
        // numbers only come out right when they are taken from the end of the row.
        text += "p,q.jpg,1.5," + std::to_string(i < zero_opens ? 0 : 20) + "," + std::to_string(total) + "\r\n";
    }
    return text;
}

// The totals are 80 to 97 and then 100, so the median is the 10th, 89, and the 95% value is the
// 18th, 97. That is under the target, yet 19 runs are too few for a verdict.
TEST(SummarizeCsv, NineteenRunsAreSummarisedButNotJudged) {
    EXPECT_EQ(summarize_csv_text(timing_csv(19), 0),
              "시작 시간 (실행 19 회, warm)\n"
              "  구간별 (ms) — 중앙값 · 최솟값 · 최댓값\n"
              "  loader      1.50      1.50      1.50\n"
              "  open       20.00     20.00     20.00\n"
              "  total      89.00     80.00    100.00\n"
              "  판정: 95% 97.00 ms, 목표 100.00 ms — 판정하지 않음 (실행이 20 번보다 적다)\n");
}

// The target itself still passes. Three of the 20 runs have 0 for open, so its statistics rest on
// 17 and a footnote says so; loader has all 20 and gets none.
TEST(SummarizeCsv, TwentyRunsAtExactlyTheTargetPassWarmAndAZeroStageHasItsFootnote) {
    const std::string text = summarize_csv_text(timing_csv(20, 3), 0);
    EXPECT_NE(text.find("  판정: 95% 100.00 ms, 목표 100.00 ms — 통과\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  * open 은(는) 표본이 17 개다. 값이 0 인 실행은 세지 않는다\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("* loader"), std::string::npos);
}

TEST(SummarizeCsv, ColdTargetAndAMiss) {
    std::string csv = header;
    // Two slow runs of 20 are enough to put the 95% value at 350, which is 50 over the cold target
    // of 300.
    for (int i = 0; i < 20; ++i) csv += "a.jpg,1,1," + std::to_string(i < 18 ? 200 : 350) + "\r\n";
    EXPECT_NE(summarize_csv_text(csv, 1).find("(실행 20 회, cold)"), std::string::npos);
    EXPECT_NE(summarize_csv_text(csv, 1).find("  판정: 95% 350.00 ms, 목표 300.00 ms — **미달 50.00 ms**\n"),
              std::string::npos);
}

TEST(SummarizeCsv, MalformedRowsAreSkippedAndEmptyFilesSaySo) {
    EXPECT_EQ(summarize_csv_text("", 0), "잰 것이 없다. CSV 가 비어 있다.\n");
    EXPECT_EQ(summarize_csv_text("name,x\r\n1,2\r\n", 0), "무엇을 잰 CSV 인지 알 수 없다. 머리글: name,x\n");
    // One row has a letter where a number belongs, one has too few fields, and one is blank. With
    // all three skipped, the result is the same as for a header alone.
    EXPECT_EQ(summarize_csv_text(std::string(header) + "a,1,x,3\r\nshort,1\r\n\r\n", 0),
              "잰 것이 없다. 머리글만 있고 줄이 없다.\n");
    EXPECT_NE(summarize_csv_text(std::string(header) + "a,1,x,3\r\nb,1,2,3\r\n", 0).find("(실행 1 회, warm)"),
              std::string::npos);
}

TEST(SummarizeCsv, AFileThatIsNoCsvIsNamedAndNoneOfItsBytesIsShown) {
    const std::string not_csv =
        "CSV 가 아니다. 쉼표로 나눈 글자 줄이 아닌 파일이라 요약할 것이 없다.\n  --timing-csv 나 --transition-csv 로 쓴 파일을 준다.\n";
    // The length is given because the literal contains zero bytes, and a string made from the bare
    // literal would end at the first. The bytes also include a comma and a line end, so finding
    // those is not enough to call a file a CSV.
    const std::string jpeg_head("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01,\n\x01", 16);
    // Each text breaks a different rule. The zero byte in the second comes after a good header, so
    // checking the first line alone would miss it.
    struct Case { const char* what; std::string text; } cases[] = {
        {"a JPEG's first bytes", jpeg_head},
        {"a comma line with a NUL further on", std::string("a,b\r\n1,2\0\r\n", 11)},
        {"a byte that is no UTF-8", "a,b\r\n\xC0\xAF,1\r\n"},
        {"a cut UTF-8 sequence", "a,b\r\n\xED\x95"},
        {"text without a comma", "그냥 적어 둔 글\n둘째 줄\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(summarize_csv_text(c.text, 0), not_csv) << c.what;
    // Korean names and tabs are text: such a file is read as a CSV.
    EXPECT_EQ(summarize_csv_text("이름,\t값\r\n", 0), "무엇을 잰 CSV 인지 알 수 없다. 머리글: 이름,\t값\n");
}

TEST(SummarizeCsv, ATransitionFileGivesOnlyTheTransitionReport) {
    // The last two rows are unreadable and must not count. Had "broken" been taken as a hit, the
    // rate would be 4 of 5 and not 3 of 4. The second name holds a comma, so its hit and time are
    // again found from the end.
    const std::string csv = "image,hit,ms\r\na.jpg,1,10.00\r\nb,c.jpg,1,12.00\r\nd.jpg,1,8.00\r\n"
                            "e.jpg,0,120.00\r\nbroken,1,x\r\nshort,1\r\n";
    // Built with transition_report, whose wording has its own tests; the check below fixes the
    // rate by hand. Names do not appear in that report, so "b" can stand for the longer name.
    const std::string expected = transition_report({{"a.jpg", 10, true}, {"b", 12, true}, {"d.jpg", 8, true},
                                                    {"e.jpg", 120, false}});
    EXPECT_EQ(summarize_csv_text(csv, 0), expected);
    EXPECT_NE(expected.find("  선읽기 적중률: 75.00% (3/4)\n"), std::string::npos) << expected;
}

TEST(SummarizeCsv, AFileThatCannotBeOpened) {
    EXPECT_EQ(csv_open_failed_text("C:\\없다.csv"), "CSV 를 열지 못했다: C:\\없다.csv\n먼저 재고 나서 요약한다.\n");
}

}  // namespace
}  // namespace lx::reports
