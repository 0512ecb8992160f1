#pragma once
// Milliseconds for the start-up measurements: a clock that counts from the creation of the process,
// and a process-wide interval clock on the performance counter.

#include <cstdint>

namespace lx::win {

// Made once, first thing in the entry point; its times include the loader's share before the entry.
struct StartClock {
    StartClock();

    // Milliseconds since the process was created (since the clock was made, when the creation time
    // could not be read); `offset_ms` alone when the performance counter is unavailable.
    double now_ms() const;

    double offset_ms = 0;      // age of the process when the clock was made
    std::int64_t origin = 0;   // performance-counter reading when the clock was made
    double ms_per_tick = 0;    // 0 when the counter's frequency is unknown
};

// The performance counter in milliseconds from an arbitrary origin: only differences mean anything.
// 0 when the counter is unavailable. Safe from any thread.
double qpc_ms();

}  // namespace lx::win
