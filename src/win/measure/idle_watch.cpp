#include "src/win/measure/idle_watch.h"

#include <windows.h>

#include "lx/core/view/timers.h"
#include "src/win/window/app_window.h"

namespace lx::win {
namespace {

constexpr double settle_round_seconds = 2;
constexpr double settle_limit_seconds = 10;

double counter_seconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&now)) return 0;
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double filetime_seconds(const FILETIME& t) {
    const ULONGLONG ticks = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<double>(ticks) / 10000000.0;
}

bool slideshow_running(const AppWindow& window) {
    return window.timers().applied[lx::core::timer_slideshow].run;
}

}  // namespace

lx::core::CpuSnapshot cpu_snapshot() {
    lx::core::CpuSnapshot s;
    s.wall_s = counter_seconds();
    FILETIME creation, exit, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
        s.cpu_s = filetime_seconds(kernel) + filetime_seconds(user);
    }
    return s;
}

bool pump_messages_for(double seconds, lx::core::IdleRecord* record) {
    if (record != nullptr) record->begin();
    bool quit = false;
    if (seconds > 0) {
        const double start = counter_seconds();
        while (!quit) {
            const double remaining = start + seconds - counter_seconds();
            if (remaining <= 0) break;
            const DWORD wait = static_cast<DWORD>(remaining * 1000) + 1;
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT | QS_TOUCH | QS_POINTER) ==
                WAIT_TIMEOUT) {
                break;
            }
            if (record != nullptr) ++record->wakeups;
            MSG msg;
            // The queue is drained only while time is left: a window that invalidates itself in its
            // paint, or a timer due again before its handler returns, never leaves it empty.
            while (counter_seconds() < start + seconds && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (record != nullptr) record->count_message(msg.message, msg.wParam);
                if (msg.message == WM_QUIT) {
                    quit = true;
                    break;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    if (record != nullptr) record->sort_counts();
    return quit;
}

IdleWatch idle_cpu_watch(AppWindow& window, double seconds) {
    IdleWatch watch;
    // Settle: rounds of 2 s until the cache neither reads nor stores nor decodes, at most 10 s.
    double waited = 0;
    bool quiet = false;
    do {
        const lx::core::CacheCounters c0 = window.cache_counters();
        const bool quit = pump_messages_for(settle_round_seconds, nullptr);
        waited += settle_round_seconds;
        if (quit || window.hwnd() == nullptr) {
            // Closed before anything was measured: no period to judge, and no message goes on to a
            // window that is gone.
            watch.record.closed_while_settling = true;
            return watch;
        }
        const lx::core::CacheCounters c1 = window.cache_counters();
        // A decode that outlasts a round changes neither count until it ends: the cache is not quiet
        // while one is under way.
        quiet = c0.reads == c1.reads && c0.stores == c1.stores && !window.cache_decoding();
    } while (!quiet && waited < settle_limit_seconds);

    watch.before = cpu_snapshot();
    const lx::core::CacheCounters c0 = window.cache_counters();
    const bool slideshow_before = slideshow_running(window);
    const bool animated_before = window.animation().active();

    pump_messages_for(seconds, &watch.record);
    watch.record.settle_seconds = waited;
    watch.record.settle_failed = !quiet;

    watch.after = cpu_snapshot();
    const lx::core::CacheCounters c1 = window.cache_counters();
    const auto grew = [](std::uint64_t from, std::uint64_t to) { return to > from ? to - from : 0; };
    lx::core::CacheDelta& d = watch.record.cache_delta;
    d.valid = c0.valid && c1.valid;
    d.plan_updates = grew(c0.plan_updates, c1.plan_updates);
    d.reads = grew(c0.reads, c1.reads);
    d.stores = grew(c0.stores, c1.stores);
    d.evicted_outside_plan = grew(c0.evicted_outside_plan, c1.evicted_outside_plan);
    d.evicted_over_budget = grew(c0.evicted_over_budget, c1.evicted_over_budget);
    watch.record.slideshow_on = slideshow_before || slideshow_running(window);
    watch.record.animated = animated_before || window.animation().active();
    return watch;
}

}  // namespace lx::win
