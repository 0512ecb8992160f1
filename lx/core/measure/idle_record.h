#pragma once
// What the idle-CPU watch saw: the process's wall and CPU clocks at both ends of the measured
// period, the wake-ups, messages and timers its message pump counted, and the cache's work; the
// verdict against the ceiling and the diagnosis that names the most likely cause.

#include <cstdint>
#include <utility>
#include <vector>

namespace lx::core {

struct CpuSnapshot {
    double wall_s = 0;  // performance counter in seconds; 0 when unavailable
    double cpu_s = 0;   // kernel + user time of the whole process; 0 when unreadable
};

struct CacheDelta {
    bool valid = false;
    std::uint64_t plan_updates = 0;
    std::uint64_t reads = 0;
    std::uint64_t stores = 0;
    std::uint64_t evicted_outside_plan = 0;
    std::uint64_t evicted_over_budget = 0;
};

inline constexpr std::uint32_t message_quit = 0x0012;
inline constexpr std::uint32_t message_timer = 0x0113;
inline constexpr std::uint32_t message_paint = 0x000F;
inline constexpr std::uint32_t message_prefetched = 0x8001;
inline constexpr std::uint32_t animation_timer_id = 4;

struct IdleRecord {
    bool active = false;  // the counting pump has run
    std::int64_t wakeups = 0;
    std::int64_t messages = 0;
    std::vector<std::pair<std::uint32_t, std::int64_t>> message_counts;  // number, count
    std::vector<std::pair<std::uint32_t, std::int64_t>> timer_counts;    // timer id, count
    CacheDelta cache_delta;
    bool slideshow_on = false;
    bool animated = false;
    double settle_seconds = 0;
    bool settle_failed = false;
    // The window was closed while the watch waited for the cache to settle: nothing was measured.
    bool closed_while_settling = false;

    // Cleared, then marked active: the counting pump is about to run.
    void begin();
    // One message taken from the queue; a timer message also counts its id.
    void count_message(std::uint32_t message, std::uintptr_t wparam);
    // Both lists by count, largest first; equal counts by number or id, smallest first.
    void sort_counts();
    std::int64_t count_of(std::uint32_t message) const;
    std::int64_t timer_count_of(std::uint32_t id) const;
};

inline constexpr double idle_ceiling_percent = 0.1;
inline constexpr double idle_min_seconds = 10;

enum IdleVerdict : std::int32_t { idle_passed = 0, idle_failed = 1, idle_too_short = 2 };

// Seconds between the snapshots, never below 0.
double observed_seconds(const CpuSnapshot& before, const CpuSnapshot& after);
// Percent of one core over the period; 0 when nothing was observed.
double cpu_usage_percent(const CpuSnapshot& before, const CpuSnapshot& after);
IdleVerdict cpu_verdict(const CpuSnapshot& before, const CpuSnapshot& after);
// 0 slideshow, 1 animation, 2 never settled, 3 passed, 4 prefetch kept arriving, 5 paints,
// 6 timers, 7 other messages, 8 another thread, 9 cannot tell.
std::int32_t classify_idle(const CpuSnapshot& before, const CpuSnapshot& after, const IdleRecord& record);

}  // namespace lx::core
