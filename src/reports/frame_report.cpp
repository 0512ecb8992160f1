/*
 * Formats the timing samples gathered during a run: picture transitions split by prefetch hit or
 * miss, frame drawing and intervals, and the handling of folder changes. frame_line is the shared
 * formatter for a labelled sample set, and frame_stats_report joins the measuring conditions, the
 * transitions and the frames into one text. Nothing is measured here; the functions only read the
 * samples they are given.
 */
#include "src/reports/frame_report.h"

#include "src/reports/timing_report.h"

namespace lx::reports {

using lx::core::fixed;
using lx::core::SampleSet;

namespace {

// 1000 / 60 is 16.67 ms, rounded up to one decimal; the label in frame_line spells the same number
// out and must change with it.
constexpr double one_frame_at_60hz_ms = 16.7;

}  // namespace

std::string transition_report(const std::vector<lx::core::TransitionRecord>& records) {
    SampleSet hits;
    SampleSet misses;
    for (const lx::core::TransitionRecord& r : records) (r.hit ? hits : misses).push(r.ms);
    std::string text = "전환 시간 (입력부터 화면에 뜰 때까지)\n";
    text += lx::core::stats_line("선읽기 적중", hits, 50);
    text += lx::core::stats_line("선읽기 미적중", misses, 150);
    // With no records the rate would divide by zero, so the line is left out. Three hits in four
    // records give 75.00% (3/4).
    if (!records.empty()) {
        const double n = static_cast<double>(records.size());
        text += "  선읽기 적중률: " + fixed(hits.count() * 100.0 / n, 2) + "% (" + std::to_string(hits.count()) + "/" +
                std::to_string(records.size()) + ")\n";
    }
    return text;
}

std::string frame_line(const SampleSet& samples, const std::string& label) {
    std::string line = label + ": ";
    // An empty set ends here, before the mean, quantiles and maximum are asked of it.
    if (samples.count() == 0) return line + "표본 없음";
    const std::int32_t slow = samples.count_above(one_frame_at_60hz_ms);
    line += "표본 " + std::to_string(samples.count()) + ", 평균 " + fixed(samples.mean(), 2) + ", 중앙 " +
            fixed(samples.quantile(0.5), 2) + ", 상위1% " + fixed(samples.quantile(0.99), 2) + ", 최대 " +
            fixed(samples.max(), 2) + " ms" + ", 16.7ms 초과 " + std::to_string(slow);
    // The share is taken over the values the set holds: 3 slow frames among 200 give 1.50%.
    if (!samples.values().empty()) {
        line += "(";
        line += fixed(slow * 100.0 / static_cast<double>(samples.values().size()), 2);
        line += "%)";
    }
    return line;
}

std::string folder_news_report(const SampleSet& changes, const SampleSet& listings) {
    std::string text = "폴더 소식 처리 (창 스레드)\n";
    text += "  " + frame_line(changes, "바뀐 파일만") + "\n";
    text += "  " + frame_line(listings, "폴더 전체 목록") + "\n";
    return text;
}

std::string frame_report(const SampleSet& draw_samples, const SampleSet& interval_samples,
                         std::uint64_t cache_peak_bytes, std::int32_t refresh_hz) {
    std::string text = "확대·이동 프레임\n";
    text += "  " + frame_line(draw_samples, "한 프레임 그리기") + "\n";
    text += "  " + frame_line(interval_samples, "프레임 간격") + "\n";
    // Windows reports 0 or 1 for the hardware's default rate: no rate is known then.
    if (refresh_hz > 1) {
        text += "  화면 주사율: " + std::to_string(refresh_hz) + " Hz — 한 주기 " + fixed(1000.0 / refresh_hz, 2) +
                " ms. 프레임 간격은 이보다 촘촘해질 수 없다\n";
    }
    // Bytes are divided by 1,048,576, so a peak of 134,217,728 prints as 128.00 MB.
    text += "캐시 최대 사용량: " + fixed(static_cast<double>(cache_peak_bytes) / 1048576.0, 2) + " MB\n";
    return text;
}

std::string frame_stats_report(const lx::app::Options& options, ClientSize display_area,
                               const std::vector<lx::core::TransitionRecord>& records, const SampleSet& draw_samples,
                               const SampleSet& interval_samples, std::uint64_t cache_peak_bytes,
                               std::int32_t refresh_hz) {
    // The conditions come first, so the figures below are read against the setup they were
    // measured in.
    return conditions_line(options, display_area) + transition_report(records) +
           frame_report(draw_samples, interval_samples, cache_peak_bytes, refresh_hz);
}

}  // namespace lx::reports
