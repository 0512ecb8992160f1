/*
 * Turns performance-counter readings into milliseconds, counted either from the creation of the
 * process or from an arbitrary origin. The StartClock constructor pairs one counter reading with
 * the age of the process at about that moment, and now_ms() adds the time since that reading to
 * that age. qpc_ms() stands apart and shares no state with it.
 */
#include "src/win/measure/start_clock.h"

#include <windows.h>

namespace lx::win {

namespace {

std::uint64_t filetime_units(const FILETIME& t) {
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

}  // namespace

StartClock::StartClock() {
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        ms_per_tick = 1000.0 / static_cast<double>(frequency.QuadPart);
    }
    LARGE_INTEGER counter{};
    if (QueryPerformanceCounter(&counter)) origin = counter.QuadPart;

    FILETIME creation{}, exit_time{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit_time, &kernel, &user)) return;
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t created = filetime_units(creation), current = filetime_units(now);
    // Units of 1,000,000 at creation and 1,250,000 now give 250,000 / 10000 = 25 ms. The
    // comparison keeps the unsigned difference from wrapping when the system time was set back
    // after creation.
    if (current > created) offset_ms = static_cast<double>(current - created) / 10000.0;  // 100 ns units
}

double StartClock::now_ms() const {
    LARGE_INTEGER counter{};
    if (!QueryPerformanceCounter(&counter)) return offset_ms;
    return static_cast<double>(counter.QuadPart - origin) * ms_per_tick + offset_ms;
}

double qpc_ms() {
    // Read once per process; a function-local static is initialised exactly once across threads.
    static const double ms_per_tick = [] {
        LARGE_INTEGER frequency{};
        return QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0
                   ? 1000.0 / static_cast<double>(frequency.QuadPart)
                   : 0.0;
    }();
    LARGE_INTEGER counter{};
    if (!QueryPerformanceCounter(&counter)) return 0;
    return static_cast<double>(counter.QuadPart) * ms_per_tick;
}

}  // namespace lx::win
