/*
 * Samples this process's memory use through the process status API.
 */
#include "src/win/measure/process_memory.h"

#include <windows.h>
#include <psapi.h>

namespace lx::win {

lx::core::MemorySnapshot memory_snapshot() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    // The cast is needed because the function is declared for the shorter structure; the size
    // passed announces the extended one, which has PrivateUsage.
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters))
        return {};
    return {counters.WorkingSetSize, counters.PeakWorkingSetSize, counters.PrivateUsage};
}

}  // namespace lx::win
