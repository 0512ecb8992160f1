#pragma once
// Millisecond samples with nearest-rank quantiles, and the one-line verdict the measurement reports
// share. The stored samples are bounded, and their room is taken once, so a long run of redraws
// neither grows memory without end nor allocates per sample.

#include <cstdint>
#include <string>
#include <vector>

namespace lx::core {

class SampleSet {
public:
    static constexpr std::size_t capacity = 8192;

    // Only positive samples count (zero, negatives and NaN are dropped). Past `capacity` a sample
    // is counted and can raise the maximum, but it is not stored.
    void push(double x);

    // Nearest rank over the stored samples, q clamped to [0, 1]; 0 when none are stored.
    double quantile(double q) const;
    // Mean of the stored samples; 0 when none are stored.
    double mean() const;
    // Stored samples strictly above `t`.
    std::int32_t count_above(double t) const;

    std::int32_t count() const { return count_; }
    double max() const { return max_; }
    const std::vector<double>& values() const { return values_; }

private:
    std::vector<double> values_;
    std::int32_t count_ = 0;
    double max_ = 0;
};

// "  label: " and either "표본 없음" or the count, median, mean, 95th percentile, maximum, the target,
// how many samples exceeded it and the verdict (not judged below 20 samples); one line.
std::string stats_line(const std::string& label, const SampleSet& samples, double target_ms);

// printf's "%.<decimals>f" of `x`.
std::string fixed(double x, int decimals);

}  // namespace lx::core
