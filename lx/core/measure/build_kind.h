#pragma once
// Whether this program was built without optimisation. Such a build's performance figures mean
// nothing and its size and imports are not the shipped file's: the reports that say so all ask here,
// so that they never disagree about the same executable.

namespace lx::core {

#ifdef __OPTIMIZE__
inline constexpr bool debug_build = false;
#else
inline constexpr bool debug_build = true;
#endif

}  // namespace lx::core
