/*
 * Moves a zero-based page index by one.
 */
#include "lx/core/view/page_steps.h"

namespace lx::core {

std::int32_t next_page(std::int32_t page, std::int32_t count) {
    // page + 1 cannot overflow, because page < count is tested first.
    if (count >= 1 && page >= 0 && page < count && page + 1 < count) return page + 1;
    return page;
}

std::int32_t previous_page(std::int32_t page, std::int32_t count) {
    if (count >= 1 && page > 0 && page < count) return page - 1;
    return page;
}

}  // namespace lx::core
