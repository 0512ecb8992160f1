#pragma once
// Stepping through the pages of a multi-page still picture. Pages do not wrap: the first and the
// last page stay where they are, and an index outside [0, count) is returned unchanged.

#include <cstdint>

namespace lx::core {

std::int32_t next_page(std::int32_t page, std::int32_t count);
std::int32_t previous_page(std::int32_t page, std::int32_t count);

}  // namespace lx::core
