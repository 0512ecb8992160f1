#pragma once
// When the hidden window is shown before its first picture. The window waits for the first
// picture it opens (or that picture's own preview, or its failure), so that it never shows an empty
// frame first; but not past half a second from the process's start: a picture slower than that (a
// very large one) comes up in a window that is already there, says meanwhile which file it opens,
// and takes Esc and the close box like any other.

#include <cstdint>

namespace lx::core {

// The process's age, in ms, by which the window is shown whatever has come.
inline constexpr double first_show_deadline_ms = 500.0;

// How long a window that waits for its first picture may stay hidden, given the process's age now
// (the start clock's ms since the process was created): whole ms, rounded up so that the wait never
// ends short of the deadline; 0 when it is due now. An age that is not a number, or is negative (a
// clock that could not read the process's creation), waits the whole deadline from now.
std::uint32_t first_show_wait_ms(double age_ms, double deadline_ms = first_show_deadline_ms);

}  // namespace lx::core
