#pragma once
// The idle-CPU report: what the process used while the window sat still, the verdict against the
// ceiling, and a diagnosis that names the most likely cause and where in the source to look.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/measure/idle_record.h"

namespace lx::reports {

// `kind`, " — ", and the file name of the command line's path, or "빈 창" without one; no line end.
std::string report_heading(std::string_view kind, std::wstring_view path);

// A message number as the report names it.
std::string message_name(std::uint32_t number);

// The message loop's counts, the timers, the cache's work and the where-to-look paragraph; empty
// when the counting pump never ran.
std::string idle_diagnosis(const lx::core::CpuSnapshot& before, const lx::core::CpuSnapshot& after,
                           const lx::core::IdleRecord& record);

std::string idle_report(const std::string& heading, const lx::core::CpuSnapshot& before,
                        const lx::core::CpuSnapshot& after, const lx::core::IdleRecord& record);

}  // namespace lx::reports
