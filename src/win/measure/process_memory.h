#pragma once
// The current process's working set, its peak and its private bytes.

#include "lx/core/measure/memory_snapshot.h"

namespace lx::win {

// K32GetProcessMemoryInfo with the extended counters; all zero when the call fails.
lx::core::MemorySnapshot memory_snapshot();

}  // namespace lx::win
