#pragma once
// Removes what an installation under the program's former name left for the current user: its
// registry entries, its two shortcuts and its install folder. Only what is found is touched.

#include <cstdint>

namespace lx::win {

// Adds every trace removed to `cleaned` and every trace that resisted to `failed`; absent traces
// count nowhere. The former folder goes only when nothing but its two known files was in it.
void clean_former_name(std::int32_t& cleaned, std::int32_t& failed);

}  // namespace lx::win
