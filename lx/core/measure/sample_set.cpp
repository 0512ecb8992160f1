/*
 * Collects positive samples and condenses them into one report line with a verdict. Count and
 * maximum cover each accepted sample, while quantiles, mean and the number above the target come
 * from the stored ones, so the two groups can differ once the store is full.
 */
#include "lx/core/measure/sample_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lx::core {
namespace {

constexpr std::int32_t min_judged_samples = 20;

}  // namespace

void SampleSet::push(double x) {
    // Written as a negation because a NaN fails each comparison and so is dropped here too.
    if (!(x > 0)) return;
    ++count_;
    if (x > max_) max_ = x;
    if (values_.size() >= capacity) return;
    if (values_.capacity() == 0) values_.reserve(capacity);
    values_.push_back(x);
}

double SampleSet::quantile(double q) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    q = std::clamp(q, 0.0, 1.0);
    const std::size_t n = sorted.size();
    // Adding 0.5 before the floor rounds to the nearest index. With 20 samples, q = 0.95 gives
    // 0.95 * 19 + 0.5 = 18.55, so index 18, the second largest.
    std::size_t index = static_cast<std::size_t>(std::floor(q * static_cast<double>(n - 1) + 0.5));
    if (index > n - 1) index = n - 1;
    return sorted[index];
}

double SampleSet::mean() const {
    if (values_.empty()) return 0;
    double sum = 0;
    for (double v : values_) sum += v;
    return sum / static_cast<double>(values_.size());
}

std::int32_t SampleSet::count_above(double t) const {
    return static_cast<std::int32_t>(std::count_if(values_.begin(), values_.end(), [t](double v) { return v > t; }));
}

std::string fixed(double x, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

std::string stats_line(const std::string& label, const SampleSet& samples, double target_ms) {
    std::string line = "  " + label + ": ";
    if (samples.count() == 0) return line + "표본 없음\n";
    const double p95 = samples.quantile(0.95);
    line += "표본 " + std::to_string(samples.count()) + ", 중앙 " + fixed(samples.quantile(0.5), 2) + ", 평균 " +
            fixed(samples.mean(), 2) + ", 95% " + fixed(p95, 2) + ", 최대 " + fixed(samples.max(), 2) + " ms (목표 " +
            fixed(target_ms, 2) + ")" + ", 목표 초과 " + std::to_string(samples.count_above(target_ms));
    // 19 samples get no verdict and 20 do; a 95th percentile equal to the target passes.
    if (samples.count() < min_judged_samples) {
        line += " — 판정하지 않음 (표본이 " + std::to_string(min_judged_samples) + " 보다 적다)";
    } else if (p95 > target_ms) {
        line += " — **미달**";
    } else {
        line += " — 통과";
    }
    return line + "\n";
}

}  // namespace lx::core
