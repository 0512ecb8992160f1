#pragma once
// The reports a viewer run prints after its window is gone, in their fixed order, from plain
// records only: the start-up report, the timing CSV row, the idle-CPU report, the memory report,
// the transition and frame-time report and the transition CSV rows.

#include "lx/core/measure/timing_probe.h"
#include "src/app/options.h"
#include "src/win/measure/idle_watch.h"
#include "src/win/measure/run_records.h"

namespace lx::app {

// `idle` is the idle watch's result when one ran.
void print_post_run_reports(const Options& options, const lx::win::RunRecords& records,
                            const lx::core::TimingProbe& startup_probe, const lx::win::IdleWatch* idle);

}  // namespace lx::app
