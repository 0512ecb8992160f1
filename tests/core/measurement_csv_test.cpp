/*
 * Covers measured times on their way into sample sets, summary lines and CSV text, and from CSV
 * text back to fields and numbers. Samples are filtered as they are pushed, and the 95th
 * percentile of what remains decides the verdict in a summary line. Timing rows follow the column
 * order of the timing header, and the same header decides whether an existing file may be appended
 * to.
 */
#include "lx/core/measure/measurement_csv.h"

#include <gtest/gtest.h>

#include "lx/core/measure/frame_samples.h"
#include "lx/core/measure/sample_set.h"

namespace lx::core {
namespace {

// Zero, negative and NaN samples are dropped on entry, and an empty set answers 0 instead of
// failing. For 0.95 the index is floor(0.95 x 19 + 0.5) = 18.
TEST(SampleSet, KeepsOnlyPositiveSamplesAndPicksNearestRank) {
    SampleSet s;
    for (double x : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) s.push(x);
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.quantile(0.5), 0);
    EXPECT_EQ(s.mean(), 0);
    // 20 samples 1 .. 20 pushed in reverse: the 95th percentile is the 19th smallest (index 18).
    for (int i = 20; i >= 1; --i) s.push(i);
    EXPECT_EQ(s.count(), 20);
    EXPECT_EQ(s.quantile(0.95), 19);
    EXPECT_EQ(s.quantile(0), 1);
    EXPECT_EQ(s.quantile(0.5), 11);  // floor(0.5 x 19 + 0.5) = 10
    EXPECT_EQ(s.quantile(7), 20);    // clamped
    EXPECT_EQ(s.max(), 20);
    EXPECT_DOUBLE_EQ(s.mean(), 10.5);
    // Strictly above: the sample equal to 19 is not counted.
    EXPECT_EQ(s.count_above(19), 1);
}

TEST(SampleSet, PastItsCapacityCountsAndRaisesTheMaximumButStoresNothing) {
    SampleSet s;
    for (std::size_t i = 0; i < SampleSet::capacity; ++i) s.push(1);
    s.push(500);
    EXPECT_EQ(s.count(), static_cast<std::int32_t>(SampleSet::capacity) + 1);
    EXPECT_EQ(s.max(), 500);
    EXPECT_EQ(s.values().size(), SampleSet::capacity);
    // The 500 was never stored, so the top quantile is 1 although max() says 500.
    EXPECT_EQ(s.quantile(1), 1);
}

TEST(StatsLine, NoSamplesTooFewFailedAndPassed) {
    SampleSet few;
    few.push(10);
    SampleSet slow;
    // Its 19th smallest is 50, equal to the target, which passes; the single 80 beyond it does not
    // matter.
    SampleSet exact;
    for (int i = 0; i < 20; ++i) {
        slow.push(i < 18 ? 10 : 60);  // two above 50: the 19th smallest is 60
        exact.push(i < 19 ? 50 : 80);
    }
    EXPECT_EQ(stats_line("a", SampleSet{}, 50), "  a: 표본 없음\n");
    EXPECT_EQ(stats_line("a", few, 50),
              "  a: 표본 1, 중앙 10.00, 평균 10.00, 95% 10.00, 최대 10.00 ms (목표 50.00), 목표 초과 0"
              " — 판정하지 않음 (표본이 20 보다 적다)\n");
    EXPECT_EQ(stats_line("a", slow, 50),
              "  a: 표본 20, 중앙 10.00, 평균 15.00, 95% 60.00, 최대 60.00 ms (목표 50.00), 목표 초과 2 — **미달**\n");
    EXPECT_EQ(stats_line("a", exact, 50),
              "  a: 표본 20, 중앙 50.00, 평균 51.50, 95% 50.00, 최대 80.00 ms (목표 50.00), 목표 초과 1 — 통과\n");
}

// An interval runs from the end of one draw to the end of the next: 14 - 5 = 9.
TEST(FrameSamples, AGapOfAPauseGivesADrawSampleButNoInterval) {
    FrameSamples f;
    f.record_repaint(0, 5);      // first: no previous frame
    f.record_repaint(10, 14);    // 9 ms after the last end
    f.record_repaint(260, 264);  // 250 ms: a pause
    f.record_repaint(264, 264);  // zero-length draw, zero gap: neither counts
    EXPECT_EQ(f.draw.count(), 3);
    ASSERT_EQ(f.interval.count(), 1);
    EXPECT_EQ(f.interval.values()[0], 9);
}

TEST(TimingCsv, EveryRowCarriesTheFixedPointsInTheirOrder) {
    EXPECT_EQ(timing_csv_header(), "image,loader,com,window,open,d2d,bitmap,present,total");
    TimingProbe p;
    p.mark("loader", 10);
    p.mark("com", 12.5);
    p.mark("window", 40);
    // No "open": a run without a picture. "present" before "d2d" in time order of recording.
    p.span("d2d", 41, 45);
    p.mark("bitmap", 45);
    p.mark("present", 50.25);
    // A mark's column is the time since the previous end, so com is 12.5 - 10, while a span gives
    // its own length. The gap from 40 to 41 belongs to no column, and the total is the last end,
    // 50.25, not the columns' sum of 49.25.
    EXPECT_EQ(timing_csv_row("a,b.jpg", p),
              "a,b.jpg,10.000,2.500,27.500,0.000,4.000,0.000,5.250,50.250");
    EXPECT_EQ(timing_csv_row("", TimingProbe{}), ",0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000");
}

TEST(TransitionCsv, RowsEndInCrLf) {
    EXPECT_EQ(transition_csv_rows({{"a.jpg", 12.345, true}, {"b.jpg", 150, false}}),
              "a.jpg,1,12.35\r\nb.jpg,0,150.00\r\n");
}

TEST(CsvAppend, AnEmptyFileGetsTheHeaderAMatchingOneOnlyRowsAnyOtherIsRefused) {
    const std::string header = timing_csv_header();
    EXPECT_EQ(csv_append_plan("", header), CsvAppend::header_and_rows);
    EXPECT_EQ(csv_append_plan(header + "\r\nx,1\r\n", header), CsvAppend::rows);
    EXPECT_EQ(csv_append_plan(header, header), CsvAppend::rows);  // first bytes without a line end
    // This header lacks the open column, so new rows would put their values under the wrong names.
    EXPECT_EQ(csv_append_plan("image,loader,com,window,d2d,bitmap,present,total\r\n", header), CsvAppend::refused);
    EXPECT_EQ(csv_append_plan("image,hit,ms\r\n", header), CsvAppend::refused);
    EXPECT_EQ(csv_append_plan("\r\n", header), CsvAppend::refused);
}

TEST(CsvReading, LinesFieldsHeadersAndNumbers) {
    EXPECT_EQ(split_csv_lines("a\r\n\r\nb\nc\r"), (std::vector<std::string>{"a", "", "b", "c"}));
    // The lone CR after the last LF is stripped to nothing and gives no line, unlike the blank
    // line inside the text above.
    EXPECT_EQ(split_csv_lines("a\n\r"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(split_csv_lines("").empty());
    EXPECT_EQ(split_csv_fields("a,b,"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(split_csv_fields(""), (std::vector<std::string>{""}));

    // A transition header must match exactly; a timing header needs only image first and total
    // last.
    EXPECT_EQ(classify_csv_header("image,hit,ms"), CsvKind::transition);
    EXPECT_EQ(classify_csv_header("image,a,total"), CsvKind::timing);
    EXPECT_EQ(classify_csv_header("image,total"), CsvKind::timing);
    EXPECT_EQ(classify_csv_header("image,ms"), CsvKind::unrecognised);
    EXPECT_EQ(classify_csv_header("image,hit,ms,x"), CsvKind::unrecognised);
    EXPECT_EQ(classify_csv_header("name,a,total"), CsvKind::unrecognised);

    double v = -1;
    EXPECT_TRUE(parse_csv_number("12.5", v));
    EXPECT_EQ(v, 12.5);
    // The whole text has to be a number, so even a trailing space is refused.
    for (const char* bad : {"", "12x", "x", "1 "}) EXPECT_FALSE(parse_csv_number(bad, v)) << bad;
}

}  // namespace
}  // namespace lx::core
