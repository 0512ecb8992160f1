#pragma once
// The run's record of picture changes: for each change asked for, the picture that reached the
// screen, how long that took from the input, and whether the prefetch cache had it ready. The log is
// bounded, and its room is taken up front, so measuring never grows memory while flipping.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

struct TransitionRecord {
    std::string name;  // file name of the picture shown, UTF-8
    double ms = 0.0;   // from the input to the picture on screen
    bool hit = false;  // the picture came ready from the prefetch cache
    friend bool operator==(const TransitionRecord&, const TransitionRecord&) = default;
};

inline constexpr std::size_t max_transitions = 4096;

class TransitionLog {
public:
    TransitionLog();

    // The picture at `path` is on screen at `now_ms` after an input at `start_ms` (both on the same
    // millisecond clock). Only the file name is kept. Nothing is recorded once the log is full;
    // the result tells whether the record was kept.
    bool record(std::wstring_view path, double start_ms, double now_ms, bool hit);

    bool full() const { return records_.size() >= max_transitions; }
    const std::vector<TransitionRecord>& records() const { return records_; }

private:
    std::vector<TransitionRecord> records_;
};

}  // namespace lx::core
