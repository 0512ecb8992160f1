/*
 * Reads the text of a measurement CSV back into samples and writes the report for it.
 * summarize_csv_text splits the lines, rejects empty and non-CSV input, and lets the header line
 * choose between the transition and the timing path. Both paths drop lines they cannot read in
 * full and go on with the rest. The timing path ends in timing_summary, which can also be called
 * with samples collected elsewhere, and the transition path ends in transition_report.
 */
#include "src/reports/measurement_summary.h"

#include <algorithm>

#include "lx/core/measure/measurement_csv.h"
#include "src/reports/frame_report.h"

namespace lx::reports {

using lx::core::fixed;
using lx::core::SampleSet;

namespace {

// With 19 runs the percentile is printed but not judged; with 20 it is.
constexpr std::int32_t min_judged_runs = 20;

// Text already as wide as the column is returned uncut, which also keeps the unsigned subtraction
// from wrapping. "12.34" at width 10 gets five spaces in front.
std::string right_aligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string summarize_transitions(const std::vector<std::string>& lines) {
    std::vector<lx::core::TransitionRecord> records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = lx::core::split_csv_fields(lines[i]);
        if (fields.size() < 3) continue;
        double hit = 0;
        double ms = 0;
        if (!lx::core::parse_csv_number(fields[fields.size() - 2], hit) ||
            !lx::core::parse_csv_number(fields.back(), ms)) {
            continue;
        }
        records.push_back({fields.front(), ms, hit != 0});
    }
    return transition_report(records);
}

// Needs a header with at least one column after the first, because samples.back() is read below.
// summarize_csv_text calls it only for a header classified as timing.
std::string summarize_timing(const std::vector<std::string>& lines, bool cold) {
    std::vector<std::string> names = lx::core::split_csv_fields(lines.front());
    names.erase(names.begin());  // "image"
    const std::size_t n = names.size();
    std::vector<SampleSet> samples(n);
    std::vector<double> row(n);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = lx::core::split_csv_fields(lines[i]);
        if (fields.size() < n + 1) continue;
        // Only the last fields are numbers: a comma in the file name adds fields in front.
        const std::size_t first = fields.size() - n;
        // The whole row is parsed before anything is pushed. Otherwise a line broken halfway would
        // add samples to some columns and not to others.
        bool all = true;
        for (std::size_t j = 0; j < n && all; ++j) all = lx::core::parse_csv_number(fields[first + j], row[j]);
        if (!all) continue;
        for (std::size_t j = 0; j < n; ++j) samples[j].push(row[j]);
    }
    if (samples.back().count() == 0) return "잰 것이 없다. 머리글만 있고 줄이 없다.\n";
    return timing_summary(names, samples, cold);
}

}  // namespace

std::string csv_open_failed_text(std::string_view path_utf8) {
    return "CSV 를 열지 못했다: " + std::string(path_utf8) + "\n먼저 재고 나서 요약한다.\n";
}

std::string csv_refused_text(std::string_view path_utf8, std::string_view header) {
    return "CSV 에 덧붙이지 않았다: " + std::string(path_utf8) + "\n  첫 줄이 " + std::string(header) +
           " 이 아니다. 다른 것을 잰 파일이거나 열 목록이 다른 파일이라 그대로 두었다.\n";
}

std::string csv_append_failed_text(std::string_view path_utf8) {
    return "CSV 에 덧붙이지 못했다: " + std::string(path_utf8) +
           "\n  열거나 쓰지 못했다. 다른 프로그램이 열어 잠가 두었거나 쓸 수 없는 자리다. 이번 실행의 값은 빠졌다.\n";
}

std::string summarize_csv_text(std::string_view text, std::int32_t timing_mode) {
    const std::vector<std::string> lines = lx::core::split_csv_lines(text);
    if (lines.empty()) return "잰 것이 없다. CSV 가 비어 있다.\n";
    // Nothing of a file that is no CSV is echoed: its bytes could be anything, a picture's included.
    if (!lx::core::is_csv_text(text)) {
        return "CSV 가 아니다. 쉼표로 나눈 글자 줄이 아닌 파일이라 요약할 것이 없다.\n"
               "  --timing-csv 나 --transition-csv 로 쓴 파일을 준다.\n";
    }
    switch (lx::core::classify_csv_header(lines.front())) {
        case lx::core::CsvKind::transition:
            return summarize_transitions(lines);
        case lx::core::CsvKind::timing:
            return summarize_timing(lines, timing_mode == 1);
        default:
            // The header can be quoted here because is_csv_text has already accepted the text;
            // keep that test ahead of this switch.
            return "무엇을 잰 CSV 인지 알 수 없다. 머리글: " + lines.front() + "\n";
    }
}

// `names` and `samples` must have the same length and not be empty. The last column's sample count
// stands for the number of runs.
std::string timing_summary(const std::vector<std::string>& names, const std::vector<SampleSet>& samples, bool cold) {
    const SampleSet& total = samples.back();
    const std::int32_t runs = total.count();
    const double target = cold ? 300 : 100;
    std::string text = "시작 시간 (실행 " + std::to_string(runs) + " 회, " + (cold ? "cold" : "warm") + ")\n";
    text += "  구간별 (ms) — 중앙값 · 최솟값 · 최댓값\n";
    std::size_t width = 0;
    for (const std::string& name : names) width = std::max(width, name.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        text += "  " + names[j] + std::string(width - names[j].size(), ' ');
        // Median, then quantile 0 as the minimum, then the maximum, in the order the heading
        // gives.
        text += right_aligned(fixed(samples[j].quantile(0.5), 2), 10);
        text += right_aligned(fixed(samples[j].quantile(0), 2), 10);
        text += right_aligned(fixed(samples[j].max(), 2), 10) + "\n";
    }
    // A column is footnoted when its count differs from that of the total, for example 17 samples
    // in 20 runs.
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (samples[j].count() == runs) continue;
        text += "  * " + names[j] + " 은(는) 표본이 " + std::to_string(samples[j].count()) +
                " 개다. 값이 0 인 실행은 세지 않는다\n";
    }
    const double p95 = total.quantile(0.95);
    text += "  판정: 95% " + fixed(p95, 2) + " ms, 목표 " + fixed(target, 2) + " ms";
    if (runs < min_judged_runs) {
        text += " — 판정하지 않음 (실행이 " + std::to_string(min_judged_runs) + " 번보다 적다)";
    } else if (p95 > target) {
        text += " — **미달 " + fixed(p95 - target, 2) + " ms**";
    } else {
        text += " — 통과";
    }
    return text + "\n";
}

}  // namespace lx::reports
