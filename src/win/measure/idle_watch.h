#pragma once
// The idle-CPU watch: it waits until the prefetch cache has gone quiet, then runs the window's
// message loop itself for the given time while counting every wake-up, message and timer, and
// reads the CPU time the whole process used.

#include "lx/core/measure/idle_record.h"

namespace lx::win {

class AppWindow;

// The process's wall clock and CPU time (kernel + user, all threads).
lx::core::CpuSnapshot cpu_snapshot();

// Pumps the thread's messages for `seconds`, counting them into `record` when given (which is
// cleared first), and returns when the time is up even while messages keep coming. A quit message
// ends the pump at once and is neither dispatched nor posted again; the result tells whether one
// came.
bool pump_messages_for(double seconds, lx::core::IdleRecord* record);

struct IdleWatch {
    lx::core::CpuSnapshot before;
    lx::core::CpuSnapshot after;
    lx::core::IdleRecord record;
};

// Run in place of the message loop, after the window was created and shown. When the window is
// closed while the cache settles, the watch stops there and its record says nothing was measured.
IdleWatch idle_cpu_watch(AppWindow& window, double seconds);

}  // namespace lx::win
