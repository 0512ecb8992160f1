#include "lx/core/measure/idle_record.h"

#include <algorithm>

namespace lx::core {
namespace {

using CountList = std::vector<std::pair<std::uint32_t, std::int64_t>>;

void add_one(CountList& list, std::uint32_t key) {
    for (auto& entry : list) {
        if (entry.first == key) {
            ++entry.second;
            return;
        }
    }
    list.emplace_back(key, 1);
}

std::int64_t find_count(const CountList& list, std::uint32_t key) {
    for (const auto& entry : list) {
        if (entry.first == key) return entry.second;
    }
    return 0;
}

void sort_list(CountList& list) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
}

}  // namespace

void IdleRecord::begin() {
    *this = IdleRecord{};
    active = true;
    message_counts.reserve(64);
    timer_counts.reserve(8);
}

void IdleRecord::count_message(std::uint32_t message, std::uintptr_t wparam) {
    ++messages;
    add_one(message_counts, message);
    if (message == message_timer) add_one(timer_counts, static_cast<std::uint32_t>(wparam));
}

void IdleRecord::sort_counts() {
    sort_list(message_counts);
    sort_list(timer_counts);
}

std::int64_t IdleRecord::count_of(std::uint32_t message) const { return find_count(message_counts, message); }

std::int64_t IdleRecord::timer_count_of(std::uint32_t id) const { return find_count(timer_counts, id); }

double observed_seconds(const CpuSnapshot& before, const CpuSnapshot& after) {
    return std::max(after.wall_s - before.wall_s, 0.0);
}

double cpu_usage_percent(const CpuSnapshot& before, const CpuSnapshot& after) {
    const double observed = observed_seconds(before, after);
    if (observed <= 0) return 0;
    return std::max(after.cpu_s - before.cpu_s, 0.0) * 100.0 / observed;
}

IdleVerdict cpu_verdict(const CpuSnapshot& before, const CpuSnapshot& after) {
    if (observed_seconds(before, after) < idle_min_seconds) return idle_too_short;
    return cpu_usage_percent(before, after) > idle_ceiling_percent ? idle_failed : idle_passed;
}

std::int32_t classify_idle(const CpuSnapshot& before, const CpuSnapshot& after, const IdleRecord& record) {
    if (record.active && record.slideshow_on) return 0;
    if (record.active && record.settle_failed) return 2;
    if (record.active && record.animated) return 1;
    const IdleVerdict verdict = cpu_verdict(before, after);
    if (verdict == idle_passed) return 3;
    if (!record.active || verdict == idle_too_short) return 9;

    const std::int64_t c = record.count_of(message_prefetched);
    const std::int64_t b = record.count_of(message_paint);
    const std::int64_t d = record.timer_count_of(animation_timer_id);
    const std::int64_t t = record.count_of(message_timer);
    const std::int64_t o = t - d;
    const std::int64_t e = std::max({c * 100, b * 10, d * 10, o});
    if (e > 2) {
        if (e == c * 100 && c > 2) return 4;
        if (e == b * 10 && b > 2) return 5;
        if ((e == d * 10 && d > 2) || (e == o && o > 2)) return 6;
    }
    const double observed = observed_seconds(before, after);
    return static_cast<double>(record.wakeups) / observed > 1 ? 7 : 8;
}

}  // namespace lx::core
