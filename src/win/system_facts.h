#pragma once
// The Windows queries behind the system-information report: the registry's version values, the
// processor and memory, the DPI, and every display attached to the desktop.

#include <cstdint>
#include <string>
#include <vector>

#include "src/reports/system_info_report.h"

namespace lx::win {

// Displays attached to the desktop, in enumeration order, with their current mode.
std::vector<lx::reports::DisplayDevice> list_display_devices();

// The primary display's refresh rate; 0 when unknown or the hardware default.
std::int32_t primary_refresh_hz();

// The system DPI: GetDpiForSystem unless `legacy_dpi`, else the screen's LOGPIXELSX, else 96.
std::int32_t system_dpi(bool legacy_dpi);

lx::reports::SystemInfo collect_system_info(std::int32_t dpi_awareness_mode, bool legacy_dpi);

// The --system-info report, as UTF-8: what the entry hands to the report output.
std::string system_info_report_text(std::int32_t dpi_awareness_mode, bool legacy_dpi);

}  // namespace lx::win
