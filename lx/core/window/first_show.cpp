/*
 * Subtracts the process's age from the deadline and rounds up: 499.2 ms against 500 waits 1 ms.
 */
#include "lx/core/window/first_show.h"

#include <cmath>

namespace lx::core {

std::uint32_t first_show_wait_ms(double age_ms, double deadline_ms) {
    // Negated so that a NaN deadline also gives 0.
    if (!(deadline_ms > 0.0)) return 0;
    if (!(age_ms >= 0.0)) age_ms = 0.0;  // NaN and negative ages alike
    if (age_ms >= deadline_ms) return 0;
    return static_cast<std::uint32_t>(std::ceil(deadline_ms - age_ms));
}

}  // namespace lx::core
