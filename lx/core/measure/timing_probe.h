#pragma once
// A fixed-size record of named time points along the start-up path or the first decode chain.
// Recording stores a pointer and two doubles and nothing else, so it cannot disturb what it
// measures; all text is produced only when the run has ended.

#include <cstdint>
#include <string>

namespace lx::core {

struct TimingPoint {
    const char* name = "";  // static, NUL-terminated UTF-8; never owned or copied
    double start_ms = 0;
    double end_ms = 0;
};

struct TimingProbe {
    static constexpr int capacity = 16;

    double cursor_ms = 0;  // latest end time recorded so far
    TimingPoint points[capacity] = {};
    std::int32_t count = 0;
    bool overflowed = false;  // a point was dropped because every slot was in use

    // A point that began where the previous one ended. A time before the cursor becomes a
    // zero-length point at that time; the cursor never moves back.
    void mark(const char* name, double t);
    // A point with its own start, which may lie before earlier points; an end before the start
    // is stored as the start.
    void span(const char* name, double start, double end);
    // The latest end over the used slots, never below 0.
    double total_ms() const;

    // The report's text; a null title gives the start-path title.
    std::string probe_report(const char* title) const;
    // Each used slot's name followed by ",", then "total" (no line end).
    std::string probe_csv_header() const;
    // Each used slot's duration with 3 decimals followed by ",", then the total (no line end).
    std::string probe_csv_row() const;
};

}  // namespace lx::core
