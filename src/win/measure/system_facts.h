#pragma once
// The Windows queries behind the system-information report: the registry's version values, the
// processor and memory, the DPI, and every display attached to the desktop.

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/window/render_choice.h"
#include "src/reports/system_info_report.h"

namespace lx::win {

// Displays attached to the desktop, in enumeration order, with their current mode.
std::vector<lx::reports::DisplayDevice> list_display_devices();

// The primary display's refresh rate; 0 when unknown or the hardware default.
std::int32_t primary_refresh_hz();

// Whether the program runs under Wine (ntdll exports wine_get_version).
bool running_under_wine();

// Everything the report names. The DPI follows the process-wide legacy flag (system_dpi);
// `dpi_awareness_mode` is what the start-up obtained (0 per-monitor v2, 1 system-aware, 2 none).
// `render` is the presenter choice a start would be given (the settings' or the command line's).
lx::reports::SystemInfo collect_system_info(int dpi_awareness_mode, lx::core::RenderChoice render);

// The --system-info report, as UTF-8: what the entry hands to the report output.
std::string system_info_report_text(int dpi_awareness_mode, lx::core::RenderChoice render);

}  // namespace lx::win
